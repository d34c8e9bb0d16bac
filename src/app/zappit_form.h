#pragma once

#include <QWidget>

namespace zappit {

// The main window: a borderless picture of a hand-held remote.
class TZappitForm : public QWidget {
    Q_OBJECT
public:
    explicit TZappitForm(QWidget* parent = nullptr);
};

} // namespace zappit
