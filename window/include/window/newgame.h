// Hoopforge: the Qt window newgame, placed from the layout table
#pragma once

#include <QHash>
#include <QWidget>

#include <filesystem>

#include "generation/logo_folder.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStyle;
class QString;

namespace hoopforge {
class random_source;
struct prospect;
namespace layout {
struct control;
} // namespace layout
} // namespace hoopforge

namespace hoopforge::window {

// The program's one window: a prospect's figures in read-only boxes beside
// fixed captions, the college's logo, and the one command, "Randomize".
class newgame : public QWidget {
    Q_OBJECT

public:
    // Each prospect's logo is a picture in `logos`.
    newgame(hoopforge::random_source& source, hoopforge::logo_folder logos, QWidget* parent = nullptr);

    // Writes every field of `p` into its box and loads its logo.
    void display(const hoopforge::prospect& p);

    // Loads the picture in `file` into Picture1; on failure clears it and
    // says why in its tooltip, its accessible description and on standard
    // error. An empty name clears it.
    void show_logo(const std::filesystem::path& file);

    // Where the client area goes on a screen whose free area is `available`:
    // at its own place, or moved just enough to lie on that area.
    static QRect placement(const QRect& available);

public slots:
    void randomize();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override;

private:
    void place_window();
    // Each control of the layout table, in its order, then the Tab order and
    // the captions' boxes.
    void add_controls();
    QWidget* add_box(const hoopforge::layout::control& control, const QPalette& colours);
    QWidget* add_report(const hoopforge::layout::control& control);
    QWidget* add_caption(const hoopforge::layout::control& control, const QFont& face);
    QWidget* add_picture(const hoopforge::layout::control& control);
    QWidget* add_command(const hoopforge::layout::control& control);
    // Where the caption face is missing, another face may need more room
    // than the design gave: a caption then grows to the right over free
    // space, keeping its left and top, so that none is cut.
    void fit_captions();

    void set_text(QLineEdit* box, const QString& text);
    int text_room(QLineEdit* box);

    hoopforge::random_source& source_;
    hoopforge::logo_folder logos_;
    QStyle* style_;
    QList<QLineEdit*> boxes_;
    QList<QLabel*> captions_;
    QHash<QLineEdit*, int> rooms_;
    QLabel* picture_ = nullptr;
    QPushButton* randomize_ = nullptr;
};

} // namespace hoopforge::window
