// Hoopforge: the Qt window newgame, placed from the layout table
#include "window/newgame.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>

#include "generation/fields.h"
#include "generation/record.h"
#include "layout/newgame_layout.h"
#include "native_window.h"
#include "window/logo_picture.h"

using hoopforge::prospect;
namespace layout = hoopforge::layout;

namespace hoopforge::window {

namespace {

QRect pixel_rect(const layout::rect& twips)
{
    const layout::rect at = layout::pixels(twips);
    return {at.left, at.top, at.width, at.height};
}

const QRect client_area = pixel_rect(layout::newgame.client);

// The widest the caption may grow: the table's room for it.
int caption_room(const QLabel* caption)
{
    return layout::pixels(layout::caption_room(*layout::find(caption->objectName().toStdString())));
}

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QColor colour(layout::colour c)
{
    return {c.red, c.green, c.blue};
}

// The record's fields each box shows, found by the table's names at compile
// time: a name that is no field does not compile.
struct shown_fields {
    const hoopforge::field* first;
    const hoopforge::field* then; // null where the box shows one
};

constexpr auto box_fields = [] {
    std::array<shown_fields, layout::boxes.size()> fields {};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const layout::control& box = *layout::boxes[i];
        fields[i]
            = {&hoopforge::field_named(box.shows), box.then.empty() ? nullptr : &hoopforge::field_named(box.then)};
    }
    return fields;
}();

// The style's own look, with two changes: the boxes have its thinnest frame,
// so that a 25-pixel box still shows three digits whole; and a button with
// the focus always shows the style's focus frame (Space presses it from the
// start, before the keyboard has moved the focus anywhere).
class form_style final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_DefaultFrameWidth && qobject_cast<const QLineEdit*>(widget))
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        // Some styles (Fusion) mark a focused button as they mark the default
        // one, so the default button looks the same with the focus and without.
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element == CE_PushButton && button != nullptr && (option->state & State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*button);
            focus.state |= State_KeyboardFocusChange;
            focus.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }
};

// The form's face, or one with its metrics.
QFont form_font(bool bold)
{
    // Only faces that are installed: asking for a missing one first sends the
    // font system through its whole fallback search at start-up.
    static const QStringList families = [] {
        QStringList present;
        for (std::string_view family : layout::newgame.faces)
            if (QFontDatabase::hasFamily(text(family)))
                present << text(family);
        return present;
    }();
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSizeF(layout::newgame.caption_points);
    font.setBold(bold);
    return font;
}

// A copy of `palette` with `role` in `ground` and the text on it in `text`.
QPalette with_colours(QPalette palette, QPalette::ColorRole role, layout::colour ground, layout::colour text)
{
    palette.setColor(role, colour(ground));
    palette.setColor(role == QPalette::Base ? QPalette::Text : QPalette::WindowText, colour(text));
    return palette;
}

int text_width(const QLabel* caption)
{
    return caption->fontMetrics().horizontalAdvance(caption->text());
}

} // namespace

newgame::newgame(hoopforge::random_source& source, hoopforge::logo_folder logos, QWidget* parent)
    : QWidget(parent)
    , source_(source)
    , logos_(std::move(logos))
    , style_(new form_style)
{
    style_->setParent(this);
    place_window();
    add_controls();
    fit_captions();
}

void newgame::place_window()
{
    setObjectName(text(layout::newgame.name));
    setWindowTitle(text(layout::newgame.title));
    setFixedSize(client_area.size());
    const QScreen* screen = QGuiApplication::screenAt(client_area.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(placement(screen->availableGeometry()));
    setAutoFillBackground(true);
    setPalette(with_colours(palette(), QPalette::Window, layout::newgame.ground, layout::newgame.caption_text));
    // Every control takes the window's face; the captions make it bold.
    setFont(form_font(false));
}

void newgame::add_controls()
{
    // A line edit first lays out its empty text in the application's face,
    // before it takes its own: while the controls are made that face is the
    // form's, so that the system's is not loaded for nothing at start.
    const QFont system_face = QGuiApplication::font();
    QGuiApplication::setFont(font());
    const QPalette box_colours = with_colours(palette(), QPalette::Base, layout::newgame.box_ground, layout::black);
    const QFont caption_face = form_font(true);
    std::vector<std::pair<int, QWidget*>> tab_stops;
    for (const layout::control& control : layout::controls) {
        QWidget* made = nullptr;
        switch (control.kind) {
        case layout::kind::box:
            made = add_box(control, box_colours);
            break;
        case layout::kind::report:
            made = add_report(control);
            break;
        case layout::kind::caption:
            made = add_caption(control, caption_face);
            break;
        case layout::kind::picture:
            made = add_picture(control);
            break;
        case layout::kind::command:
            made = add_command(control);
            break;
        }
        made->setObjectName(text(control.name));
        made->setGeometry(pixel_rect(control.at));
        if (control.tab >= 0)
            tab_stops.emplace_back(control.tab, made);
    }
    QGuiApplication::setFont(system_face);

    std::sort(tab_stops.begin(), tab_stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tab_stops.size(); ++i)
        setTabOrder(tab_stops[i - 1].second, tab_stops[i].second);
    // Screen readers read a caption's buddy as labelled by it.
    for (qsizetype i = 0; i < captions_.size(); ++i)
        captions_[i]->setBuddy(findChild<QLineEdit*>(
            text(layout::captions[static_cast<std::size_t>(i)]->shows), Qt::FindDirectChildrenOnly));
}

QWidget* newgame::add_box(const layout::control& control, const QPalette& colours)
{
    auto* box = new QLineEdit(this);
    box->setReadOnly(true);
    box->setStyle(style_);
    box->setPalette(colours);
    box->setAccessibleName(text(control.text)); // the boxes take Tab too, so keyboard users can copy
    boxes_.append(box);
    return box;
}

QWidget* newgame::add_report(const layout::control& control)
{
    // Read-only: nothing writes it.
    auto* report = new QPlainTextEdit(this);
    report->setReadOnly(true);
    report->setPalette(with_colours(palette(), QPalette::Base, layout::newgame.report_ground, layout::black));
    report->setFocusPolicy(Qt::ClickFocus);
    report->setAccessibleName(text(control.text));
    return report;
}

QWidget* newgame::add_caption(const layout::control& control, const QFont& face)
{
    auto* caption = new QLabel(text(control.text), this);
    caption->setFont(face);
    captions_.append(caption);
    return caption;
}

QWidget* newgame::add_picture(const layout::control& control)
{
    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setAutoFillBackground(true);
    picture_->setPalette(with_colours(palette(), QPalette::Window, layout::newgame.picture_ground, layout::black));
    picture_->setAccessibleName(text(control.text));
    picture_->setAccessibleDescription(tr("Blank: no prospect yet, press Randomize"));
    return picture_;
}

QWidget* newgame::add_command(const layout::control& control)
{
    randomize_ = new QPushButton(text(control.text), this);
    randomize_->setStyle(style_);
    // Its one word looks the same in the form's face without the shaping
    // engine, which then sets up the boxes' face at the first press rather
    // than at start.
    QFont face = font();
    face.setStyleStrategy(QFont::PreferNoShaping);
    randomize_->setFont(face);
    randomize_->setDefault(true);
    randomize_->setFocus();
    connect(randomize_, &QPushButton::clicked, this, &newgame::randomize);
    return randomize_;
}

void newgame::fit_captions()
{
    for (QLabel* caption : captions_) {
        if (text_width(caption) <= caption->width())
            continue;
        caption->resize(
            std::max(caption->width(), std::min(text_width(caption), caption_room(caption))), caption->height());
        QFont font = caption->font();
        while (text_width(caption) > caption->width() && font.pointSizeF() > layout::newgame.smallest_caption_points) {
            font.setPointSizeF(font.pointSizeF() - layout::newgame.caption_shrink_points);
            caption->setFont(font);
        }
    }
}

void newgame::randomize()
{
    display(hoopforge::newprospect(source_, logos_));
}

void newgame::display(const prospect& p)
{
    for (qsizetype i = 0; i < boxes_.size(); ++i) {
        const shown_fields& fields = box_fields[static_cast<std::size_t>(i)];
        set_text(boxes_[i], QString::fromStdString(layout::box_text(*fields.first, fields.then, p)));
    }
    show_logo(p.logo);
}

void newgame::set_text(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
    // A box too narrow for its figure shows the whole figure on hover.
    box->setToolTip(box->fontMetrics().horizontalAdvance(text) > text_room(box) ? text : QString());
}

int newgame::text_room(QLineEdit* box)
{
    // The boxes never change size, so each box's room is worked out once.
    int& room = rooms_[box];
    if (room == 0) {
        box->ensurePolished();
        QStyleOptionFrame option;
        option.initFrom(box);
        // The line edit keeps a further two pixels clear on either side of its text.
        room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() - 4;
    }
    return room;
}

void newgame::show_logo(const std::filesystem::path& file)
{
    if (file.empty()) {
        picture_->clear();
        picture_->setToolTip({});
        picture_->setAccessibleDescription(tr("Blank: this prospect has no logo"));
        return;
    }
    // A logo already shown is reused while its file stays the same. The key
    // holds the name's own bytes, so two names never share one entry.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    const auto written = error ? std::filesystem::file_time_type() : std::filesystem::last_write_time(file, error);
    const auto& native = file.native();
    const qreal ratio = devicePixelRatioF();
    const QString key
        = QStringLiteral("hoopforge-logo:%1:%2:%3:").arg(size).arg(written.time_since_epoch().count()).arg(ratio)
        + QString::fromLatin1(
            reinterpret_cast<const char*>(native.data()), static_cast<qsizetype>(native.size() * sizeof(native[0])));
    QPixmap logo;
    if (error || !QPixmapCache::find(key, &logo)) {
        const logo_reading reading = read_logo(file);
        if (reading.image.isNull()) {
            picture_->clear();
            const QString message = QString::fromStdString(
                hoopforge::could_not_show(shown_name(native).toStdString(), reading.why.toStdString()));
            picture_->setToolTip(message);
            picture_->setAccessibleDescription(tr("Blank: %1").arg(message));
            qWarning("hoopforge: %s", qUtf8Printable(message));
            return;
        }
        // Drawn at the screen's device pixel ratio, so that it stays sharp on high-density screens.
        logo = QPixmap::fromImage(
            reading.image.scaled(picture_->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        logo.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, logo);
    }
    picture_->setPixmap(logo);
    picture_->setToolTip(picture_->accessibleName());
    picture_->setAccessibleDescription({});
}

QRect newgame::placement(const QRect& available)
{
    const layout::rect placed = layout::placement(layout::newgame.client,
        {available.x() * layout::twips_per_pixel, available.y() * layout::twips_per_pixel,
            available.width() * layout::twips_per_pixel, available.height() * layout::twips_per_pixel});
    return pixel_rect(placed);
}

bool newgame::nativeEvent(const QByteArray& type, void* message, qintptr* result)
{
    // A window destroyed by another program cannot come back: the program
    // ends, as it does when the X server itself goes away.
    if (native_window_destroyed(type, message, internalWinId())) {
        qWarning("hoopforge: the window was destroyed by another program");
        QCoreApplication::exit(1);
    }
    return QWidget::nativeEvent(type, message, result);
}

void newgame::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the default button, as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        randomize_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace hoopforge::window
