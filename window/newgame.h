#pragma once

#include <QHash>
#include <QWidget>

#include <filesystem>

#include "logo_folder.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QString;

namespace hoopforge {
class random_source;
struct prospect;
} // namespace hoopforge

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
    // says why in its tooltip and on standard error. An empty name clears it.
    void showlogo(const std::filesystem::path& file);

    static constexpr int twips_per_pixel = 15;

    // Where the client area goes on a screen whose free area is `available`:
    // at its own place, or moved just enough to lie on that area.
    static QRect placement(const QRect& available);

public slots:
    void randomize();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override;

private:
    void settext(QLineEdit* box, const QString& text);
    int textroom(QLineEdit* box);

    hoopforge::random_source& source_;
    hoopforge::logo_folder logos_;
    QList<QLineEdit*> boxes_;
    QHash<QLineEdit*, int> rooms_;
    QLabel* picture_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
    QPushButton* randomize_ = nullptr;
};
