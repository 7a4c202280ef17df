/*
 * Builds a form's Qt widgets from a table of control specs, then finds, copies, moves and labels
 * them. buildForm keeps a copy of the table and creates each control in table order under the
 * window or under a named parent created earlier; a control whose parent is missing is skipped.
 * Spec positions are client coordinates: they are offset by a frame parent's contents origin on
 * the way in, and controlRect takes that offset back out. Captions and tags live as GBK bytes in
 * widget properties, so caption() returns what was set rather than the shown text, except for edit
 * boxes.
 */
#include "platform/form.h"

#include "platform/list_controls.h"
#include "platform/picture_box.h"
#include "platform/picture_decode.h"
#include "platform/picture_prefetch.h"
#include "platform/qt_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace zorvel {

namespace {

const char* const kCaptionProperty = "zorvelCaption"; // the caption as set, GBK bytes
const char* const kTagProperty = "zorvelTag";         // GBK bytes

// Windows line ends become single newlines before the text is shown.
QString displayText(std::string_view utf8) {
    QString text = qtUtf8(utf8);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Splits a 0xRRGGBB value into its channels, so 0x3A78C8 gives rgb(58, 120, 200).
QString colourSheet(const char* selector, int rgb) {
    return QStringLiteral("%1 { background-color: rgb(%2, %3, %4); }")
        .arg(QLatin1String(selector))
        .arg((rgb >> 16) & 0xFF)
        .arg((rgb >> 8) & 0xFF)
        .arg(rgb & 0xFF);
}

// Where a child's client coordinates start inside its parent widget.
QPoint clientOrigin(const QWidget* parent) {
    // Only frame parents inset their children, by their border and margins. Any other widget
    // places children at its own top-left.
    if (const auto* frame = qobject_cast<const QFrame*>(parent)) return frame->contentsRect().topLeft();
    return {0, 0};
}

// The handle's negative vertical margin lets it stand 6 pixels above and below the 4-pixel groove.
const QString kFlatSliderSheet = QStringLiteral(
    "QSlider::groove:horizontal { height: 4px; background: #b8c8d8; border: none; border-radius: 2px; }"
    "QSlider::sub-page:horizontal { background: #3a78c8; border-radius: 2px; }"
    "QSlider::handle:horizontal { width: 10px; margin: -6px 0; background: #ffffff;"
    " border: 1px solid #3a78c8; border-radius: 5px; }");

const QString kSkinnedButtonSheet = QStringLiteral(
    "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdfd, stop:1 #dfe7f1);"
    " border: 1px solid #8fa6c1; border-radius: 3px; padding: 0px; }"
    "QPushButton:hover { background: #eaf2fc; }"
    "QPushButton:pressed { background: #c9d9ee; }");

} // namespace

// A quiet lookup: null when the name is absent, with no failure reported, unlike control().
QWidget* Form::find(std::string_view name) const {
    const auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
}

QWidget* Form::control(ControlName name) const {
    QWidget* widget = find(name.view());
    // An unknown name is reported together with the form's name and still returns null, so callers
    // must check.
    if (!widget) reportLookupFailure(formName(), name.view(), "no such control");
    return widget;
}

// The name lives in a thread-local buffer, so the returned view is valid only until the next
// formName call on the same thread.
std::string_view Form::formName() const {
    static thread_local QByteArray name;
    name = m_window ? m_window->objectName().toUtf8() : QByteArray("(no window)");
    return std::string_view(name.constData(), static_cast<std::size_t>(name.size()));
}

// The spec a control was created from, or the one made for a copy; null for an unknown name.
const ControlSpec* Form::spec(std::string_view name) const {
    const auto it = m_specs.find(name);
    return it == m_specs.end() ? nullptr : &it->second;
}

// Creates one control from its spec. Returns null without reporting when the named parent is not
// found or the kind matches no case.
QWidget* Form::create(const ControlSpec& spec) {
    QWidget* parent = m_window;
    if (!spec.parent.empty()) {
        parent = find(spec.parent.view());
        if (!parent) return nullptr;
        // A child of a tab control goes onto page look.tab, or onto the first page when that is
        // negative. A page past the last gives null, and the control is skipped.
        if (auto* tabs = qobject_cast<QTabWidget*>(parent))
            parent = tabs->widget(spec.look.tab >= 0 ? spec.look.tab : 0);
        if (!parent) return nullptr;
    }

    // A null caption counts as empty.
    const QString text = displayText(spec.caption ? spec.caption : "");
    QWidget* widget = nullptr;
    switch (spec.kind) {
    case ControlKind::Label:
    case ControlKind::TransparentLabel: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText); // captions are shown as typed, never read as HTML
        label->setText(text);
        // Wraps only when the control is taller than two lines of its font. With 16-pixel lines, a
        // 40-pixel label wraps and a 32-pixel one does not.
        label->setWordWrap(spec.height > label->fontMetrics().height() * 2);
        // TransparentLabel never gets the colour; a negative look.background means no colour.
        if (spec.look.background >= 0 && spec.kind == ControlKind::Label)
            label->setStyleSheet(colourSheet("QLabel", spec.look.background));
        widget = label;
        break;
    }
    case ControlKind::Hyperlink: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::RichText); // tells setCaption that this label is a link
        // The caption is escaped before it goes into the link, so any markup in it shows as text.
        label->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        label->setCursor(Qt::PointingHandCursor);
        widget = label;
        break;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(text, parent);
        button->setStyleSheet(kSkinnedButtonSheet);
        // The button takes no focus, so a click leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        widget = button;
        break;
    }
    case ControlKind::PictureButton: {
        auto* button = new QPushButton(parent);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: none; padding: 0px; background: transparent; }"));
        // The icon may be as large as the control itself.
        button->setIconSize(QSize(spec.width, spec.height));
        if (spec.look.picture) {
            // A picture that fails to load leaves the button without an icon.
            const QPixmap picture = QPixmap::fromImage(formPicture(QString::fromUtf8(spec.look.picture)));
            if (!picture.isNull()) button->setIcon(QIcon(picture));
        }
        widget = button;
        break;
    }
    case ControlKind::PictureBox: {
        auto* box = new PictureBox(parent);
        // The 1-pixel box also moves the client origin of the box's children by one pixel.
        if (spec.look.border) {
            box->setFrameShape(QFrame::Box);
            box->setLineWidth(1);
        }
        box->setStretch(spec.look.stretch);
        if (spec.look.background >= 0) {
            QPalette palette = box->palette();
            // The colour is read as 0xRRGGBB and drawn opaque, and auto-fill makes the box paint
            // it behind the picture.
            palette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(spec.look.background)));
            box->setPalette(palette);
            box->setAutoFillBackground(true);
        }
        if (spec.look.picture)
            box->setPicture(QPixmap::fromImage(formPicture(QString::fromUtf8(spec.look.picture))));
        widget = box;
        break;
    }
    case ControlKind::EditBox: {
        auto* edit = new QLineEdit(text, parent);
        widget = edit;
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, parent);
        // Any nonzero look.value checks the box.
        box->setChecked(spec.look.value != 0);
        widget = box;
        break;
    }
    case ControlKind::RadioButton:
        widget = new QRadioButton(text, parent);
        break;
    case ControlKind::ShapeBox: {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(1);
        widget = frame;
        break;
    }
    case ControlKind::ListBox:
        widget = new QListWidget(parent);
        break;
    case ControlKind::DropDownList: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        combo->setInsertPolicy(QComboBox::InsertAtBottom);
        widget = combo;
        break;
    }
    case ControlKind::Slider:
    case ControlKind::FlatSlider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        // The range is set before the value, so the value is clamped to the spec's range rather
        // than to the default 0 to 99.
        slider->setRange(spec.look.minimum, spec.look.maximum);
        slider->setValue(spec.look.value);
        if (spec.kind == ControlKind::FlatSlider) {
            slider->setStyleSheet(kFlatSliderSheet);
            slider->setFocusPolicy(Qt::NoFocus);
        }
        widget = slider;
        break;
    }
    case ControlKind::TabControl: {
        auto* tabs = new QTabWidget(parent);
        // The caption lists page titles separated by '|': "General|Sound" gives two pages, and an
        // empty caption gives one untitled page.
        for (const QString& title : text.split(QLatin1Char('|')))
            tabs->addTab(new QWidget(tabs), title);
        widget = tabs;
        break;
    }
    case ControlKind::ListView: {
        // A list view is a flat tree widget: no root decoration, whole-row single selection and a
        // fixed column order.
        auto* list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        list->setItemsExpandable(false);
        list->setUniformRowHeights(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setAllColumnsShowFocus(true);
        list->setSortingEnabled(false);
        list->header()->setSectionsMovable(false);
        list->header()->setStretchLastSection(false);
        list->header()->setMinimumSectionSize(0); // a column of width 0 is hidden
        paintListLinesBlackOnWhite(list);
        if (spec.look.background >= 0) {
            // The area below the last line; the lines themselves are black on white.
            QPalette palette = list->palette();
            palette.setColor(QPalette::Base, QColor::fromRgb(static_cast<QRgb>(spec.look.background)));
            list->setPalette(palette);
        }
        widget = list;
        break;
    }
    case ControlKind::HorizontalScrollBar:
    case ControlKind::VerticalScrollBar: {
        auto* bar = new QScrollBar(
            spec.kind == ControlKind::HorizontalScrollBar ? Qt::Horizontal : Qt::Vertical, parent);
        bar->setRange(spec.look.minimum, spec.look.maximum);
        bar->setSingleStep(1);
        // Arrows step by 1 and clicks on the track by 10. With tracking on, the value changes
        // while the thumb is dragged.
        bar->setPageStep(10);
        bar->setTracking(true);
        bar->setValue(spec.look.value);
        widget = bar;
        break;
    }
    case ControlKind::TextBox: {
        auto* box = new QPlainTextEdit(text, parent);
        // Read-only text that wraps at the widget's width, with both scroll bars hidden.
        box->setReadOnly(true);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!spec.look.border) box->setFrameShape(QFrame::NoFrame);
        widget = box;
        break;
    }
    }
    // Reached only for a kind that no case handles.
    if (!widget) return nullptr;
    // The spec's own style sheet is appended after the kind's, so its rules come later and win
    // where the two conflict.
    if (spec.look.style) widget->setStyleSheet(widget->styleSheet() + QString::fromUtf8(spec.look.style));

    // The object name is the spec name, which deleteCopy(widget) uses to find the control again.
    widget->setObjectName(qtUtf8(spec.name.view()));
    // Only a non-empty caption is stored; caption() of a control without one gives empty bytes.
    if (spec.caption && *spec.caption)
        widget->setProperty(kCaptionProperty, QByteArray::fromStdString(utf8ToGbk(spec.caption)));
    if (spec.look.handCursor) widget->setCursor(Qt::PointingHandCursor);
    // Under a frame with a 1-pixel border, left 10 and top 5 land at 11, 6 in the parent.
    const QPoint origin = clientOrigin(parent);
    widget->setGeometry(origin.x() + spec.left, origin.y() + spec.top, spec.width, spec.height);
    // Hidden controls are still created and indexed, so they can be shown later.
    if (!spec.visible) widget->setVisible(false);
    return widget;
}

// Controls are created in table order, so a parent must come before its children. A control whose
// parent is missing is left out of the index, and so are its own children.
Form buildForm(QWidget* window, std::span<const ControlSpec> table) {
    Form form;
    form.m_window = window;
    form.m_table.assign(table.begin(), table.end());
    for (const ControlSpec& spec : form.m_table) {
        if (QWidget* widget = form.create(spec)) {
            form.m_controls.emplace(spec.name.view(), widget);
            form.m_specs.emplace(spec.name.view(), spec);
        }
    }
    return form;
}

// Clones a control under a new name, taking the template's current position, size, visibility,
// caption and picture rather than the table's. Returns null for an unknown template, an empty name
// or a name already in use.
QWidget* Form::copyControl(ControlName templateName, std::string_view newName) {
    QWidget* source = control(templateName);
    const ControlSpec* original = spec(templateName.view());
    if (!original || !source || newName.empty() || find(newName)) return nullptr;
    // The copy's spec names it by its own key, so the name lives exactly as long as the copy.
    const auto [entry, added] = m_specs.emplace(std::string(newName), *original);
    if (!added) return nullptr;
    ControlSpec& copy = entry->second;
    copy.name = ControlName{entry->first.c_str()};
    // The copy starts where the template is now, in client coordinates, because create() adds the
    // parent's origin again.
    const QRect rect = controlRect(source);
    copy.left = rect.left();
    copy.top = rect.top();
    copy.width = rect.width();
    copy.height = rect.height();
    copy.visible = !source->isHidden();
    // The spec caption is cleared so that create() stores none. The template's current GBK caption
    // is set afterwards through setCaption, which also fills edit boxes and wraps hyperlinks.
    copy.caption = "";
    QWidget* widget = create(copy);
    // On failure the spec added above is removed, so the name can be used again.
    if (!widget) {
        m_specs.erase(entry);
        return nullptr;
    }
    setCaption(widget, caption(source));
    // The template's current picture is carried over. The static_cast holds because the copy was
    // created from the same kind of spec.
    if (auto* box = qobject_cast<PictureBox*>(source))
        static_cast<PictureBox*>(widget)->setPicture(box->picture());
    m_controls.emplace(copy.name.view(), widget);
    return widget;
}

// Deletes the copy only when the index still maps the widget's object name to this very widget.
void Form::deleteCopy(const QWidget* copy) {
    if (!copy) return;
    const QByteArray name = copy->objectName().toUtf8();
    const std::string_view key(name.constData(), static_cast<std::size_t>(name.size()));
    if (find(key) == copy) deleteCopy(key);
}

// Controls from the original table are never deleted; only copies made by copyControl go, together
// with their specs.
void Form::deleteCopy(std::string_view name) {
    const auto it = m_controls.find(name);
    if (it == m_controls.end()) return;
    const bool fromTable = std::any_of(m_table.begin(), m_table.end(),
                                       [&](const ControlSpec& spec) { return name == spec.name.view(); });
    if (fromTable) return;
    // Deleting the widget also deletes its children.
    delete it->second;
    m_controls.erase(it);
    // Each name in m_controls got its spec at the same time, so this find does not miss.
    m_specs.erase(m_specs.find(name));
}

// The geometry is taken relative to the parent's client origin, giving the rectangle a spec would
// hold; null gives an empty rectangle.
QRect controlRect(const QWidget* control) {
    if (!control) return {};
    const QPoint origin = clientOrigin(control->parentWidget());
    return control->geometry().translated(-origin);
}

void moveControl(QWidget* control, int left, int top, int width, int height) {
    if (!control) return;
    const QRect now = controlRect(control);
    // A negative width or height keeps the current one, so a call that only moves passes -1 for
    // both. An unchanged rectangle sets nothing.
    const QRect wanted(left, top, width < 0 ? now.width() : width, height < 0 ? now.height() : height);
    if (wanted == now) return;
    const QPoint origin = clientOrigin(control->parentWidget());
    control->setGeometry(wanted.translated(origin));
}

void setControlLeft(QWidget* control, int left) {
    if (!control) return;
    const QRect now = controlRect(control);
    moveControl(control, left, now.top());
}

// Stores the GBK bytes as the caption and shows them converted, with CRLF turned into LF. Controls
// other than labels, buttons, line edits and plain text boxes keep only the property.
void setCaption(QWidget* control, const Text& text) {
    if (!control) return;
    control->setProperty(kCaptionProperty, QByteArray::fromStdString(text));
    QString shown = toQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Every label lets the mouse at links by default; only a hyperlink's caption is rich text.
        if (label->textFormat() == Qt::RichText)
            label->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(shown.toHtmlEscaped()));
        else
            label->setText(shown);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(shown);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(shown);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
        box->setPlainText(shown);
    }
}

Text caption(const QWidget* control) {
    if (!control) return {};
    // Edit boxes change under the user's hands: their text is the caption.
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return fromQString(edit->text());
    // Any other control gives the stored GBK bytes rather than the shown text, and empty when no
    // caption was ever set.
    return control->property(kCaptionProperty).toByteArray().toStdString();
}

void setTag(QWidget* control, const Text& value) {
    if (control) control->setProperty(kTagProperty, QByteArray::fromStdString(value));
}

// A null control, or one without a tag, gives empty text.
Text tag(const QWidget* control) {
    return control ? control->property(kTagProperty).toByteArray().toStdString() : Text();
}

// Shows the decoded picture in a picture box or as a button's icon. If decoding fails, a button
// loses its icon, a picture box is handed the null image, and both return false; any other control
// is left as it is and also returns false.
bool setPictureBytes(QWidget* control, std::span<const unsigned char> bytes) {
    QImage image = decodePicture(bytes);
    const bool decoded = !image.isNull();
    if (auto* box = qobject_cast<PictureBox*>(control))
        box->setPicture(image);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setIcon(decoded ? QIcon(QPixmap::fromImage(std::move(image))) : QIcon());
    else
        return false;
    return decoded;
}

// Only picture boxes and buttons can hold a picture; any other control gives false.
bool hasPicture(const QWidget* control) {
    if (const auto* box = qobject_cast<const PictureBox*>(control)) return box->hasPicture();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return !button->icon().isNull();
    return false;
}

} // namespace zorvel
