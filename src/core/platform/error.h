#pragma once

#include <QString>

#include <stdexcept>

namespace zappit {

// A failed operation: carries the text the program's top-level handler shows to the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const noexcept { return text_; }

private:
    QString text_;
};

} // namespace zappit
