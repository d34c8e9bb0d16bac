// Stands in for libFuzzer where the compiler has none: runs every stored input, then a bounded number of
// random mutations of them, each limited in count and in time. Usage: DRIVER CORPUS_DIR [RUNS] [SECONDS]
#include <QDir>
#include <QFile>
#include <QList>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Run(const QByteArray& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

// Values that sit on the edges a reader has to get right.
constexpr int32_t Interesting[] = {
    0, 1, -1, 2, 3, 8, 16, 24, 0x7f, 0xff, 0x7fffffff, int32_t(0x80000000), 0x20000000, -16, 65535};

QByteArray Mutate(QByteArray input, const QList<QByteArray>& corpus, std::mt19937& rng) {
    const int steps = 1 + int(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        const qsizetype size = input.size();
        switch (rng() % 6) {
        case 0: // flip a bit
            if (size > 0)
                input[qsizetype(rng() % size)] ^= char(1u << (rng() % 8));
            break;
        case 1: // set a byte
            if (size > 0)
                input[qsizetype(rng() % size)] = char(rng());
            break;
        case 2: // write an edge value over four bytes
            if (size >= 4) {
                const int32_t v = Interesting[rng() % std::size(Interesting)];
                const qsizetype at = qsizetype(rng() % (size - 3));
                for (int i = 0; i < 4; ++i)
                    input[at + i] = char((uint32_t(v) >> (8 * i)) & 0xff);
            }
            break;
        case 3: // cut the end off
            if (size > 0)
                input.truncate(qsizetype(rng() % size));
            break;
        case 4: // insert random bytes
            input.insert(size > 0 ? qsizetype(rng() % size) : 0, QByteArray(1 + int(rng() % 8), char(rng())));
            break;
        case 5: // splice in part of another input
            if (!corpus.isEmpty()) {
                const QByteArray& other = corpus[qsizetype(rng() % corpus.size())];
                if (!other.isEmpty())
                    input.append(other.mid(qsizetype(rng() % other.size())));
            }
            break;
        }
    }
    return input;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [RUNS] [SECONDS]\n", argv[0]);
        return 2;
    }
    const long runs = argc > 2 ? std::atol(argv[2]) : 20000;
    const long seconds = argc > 3 ? std::atol(argv[3]) : 10;

    QList<QByteArray> corpus;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            corpus.append(file.readAll());
    }
    if (corpus.isEmpty()) {
        std::fprintf(stderr, "no inputs in %s\n", argv[1]);
        return 2;
    }
    for (const QByteArray& input : corpus)
        Run(input);

    std::mt19937 rng(20261212);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long done = 0;
    while (done < runs && std::chrono::steady_clock::now() < deadline) {
        Run(Mutate(corpus[qsizetype(rng() % corpus.size())], corpus, rng));
        ++done;
    }
    std::printf("%lld stored inputs, %ld mutated runs\n", static_cast<long long>(corpus.size()), done);
    return 0;
}
