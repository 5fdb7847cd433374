#pragma once

#include <QWidget>

namespace viewer {

// The "REC" mark shown while a clip is recorded: a red dot and the text on a
// dark plate, readable over the skin and over any picture. It sits where its
// owner puts it (in the view's title strip, or in a corner of the full-screen
// video) and lets the mouse through.
class RecordingIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit RecordingIndicator(QWidget* parent);
    // Moves into `parent` with its centre at `centre`, above its siblings.
    void placeAt(QWidget* parent, QPoint centre);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace viewer
