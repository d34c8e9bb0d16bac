#pragma once

#include "core/device/device_session.h"
#include "core/device/device_document_fetch.h"

#include <QWidget>

#include <exception>
#include <functional>

class QPlainTextEdit;

namespace zappit {

// Shows the device's command list or its description document as raw XML text. It fetches when it
// changes from hidden to visible, and only then; closing it keeps the text.
class CommandListViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize designedClientSize{685, 630};

    // deviceLine gives the main window's device line as it reads now, for the caption.
    CommandListViewer(const DeviceSession& session, std::function<QString()> deviceLine,
                      QWidget* parent = nullptr);

    ViewerMode viewerMode() const { return mode_; }
    void setViewerMode(ViewerMode mode) { mode_ = mode; }
    // "Get Command List" and "Get Device Doc.": show in that mode, or only bring the window to the
    // front when it is already visible (no new fetch, the caption stays).
    void showViewer(ViewerMode mode);
    // Runs a device exchange off the window's thread and tells done, on this thread, what it threw;
    // unset, the exchange runs here and now.
    using Runner =
        std::function<void(std::function<void()> exchange, std::function<void(std::exception_ptr)> done)>;
    void setRunner(Runner runner) { runner_ = std::move(runner); }

    // A size designed at 96 pixels per inch, for a screen of dpi pixels per inch.
    static QSize scaledSize(QSize designed, qreal dpi);

    QPlainTextEdit* textView;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fetch();
    void showLines(const QStringList& lines);
    Runner runner_;

    const DeviceSession& session_;
    std::function<QString()> deviceLine_;
    ViewerMode mode_ = ViewerMode::CommandList;
};

} // namespace zappit
