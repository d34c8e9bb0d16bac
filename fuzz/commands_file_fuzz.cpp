// Feeds arbitrary bytes to the commands file reader, and writes back what it read: whatever was read
// must read back the same from what was written.
#include "core/commands/commands_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const int rows : {52, 1}) {
        const QStringList codes = zappit::CommandsFile::parse(bytes, rows);
        if (codes.size() > rows)
            std::abort();
        const QByteArray written = zappit::CommandsFile::format(codes);
        if (zappit::CommandsFile::format(zappit::CommandsFile::parse(written, rows)) != written)
            std::abort();
    }
    return 0;
}
