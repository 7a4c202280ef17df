#pragma once
// Forms are data: a window's controls are a table of ControlSpec, and one builder turns any table into
// widgets whose objectName is the control's Chinese name. Places are (left, top) in pixels of the
// parent's client area (inside its border); sizes are width x height.

#include "common/text.h"
#include "platform/control_lookup.h"
#include "platform/control_name.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QRect>
#include <QWidget>

namespace zorvel {

enum class ControlKind {
    Label = 1,
    TransparentLabel = 2,
    Button = 3,        // skinned text button
    PictureButton = 4, // a button that shows a picture of the form
    PictureBox = 5,    // PictureBox
    EditBox = 6,
    CheckBox = 7,
    RadioButton = 8,
    ShapeBox = 9, // a plain frame that holds other controls
    ListBox = 10,
    DropDownList = 11,
    Slider = 12,     // a standard slider
    FlatSlider = 13, // the skinned slider bar (flat look)
    Hyperlink = 14,
    TabControl = 15, // caption: the tab titles separated by '|'
    ListView = 16,   // report style: lines under a header of columns (platform/list_controls.h)
    HorizontalScrollBar = 17,
    VerticalScrollBar = 18,
    TextBox = 19, // several lines wrapped at the box's width, read-only, no scroll bars
};

struct ControlLook {
    const char* picture = nullptr; // Qt resource or file path of the picture the form carries
    bool border = false;           // one-pixel line border
    int background = -1;           // 0xRRGGBB, -1 for the default
    int minimum = 0;               // sliders and scroll bars
    int maximum = 0;
    int value = 0; // sliders and scroll bars; check boxes: 1 checked
    int tab = -1;  // page of the parent tab control the control lies on
    bool handCursor = false;
    bool stretch = true; // picture stretched over the client area
    // A Qt style sheet for what the fields above do not say (fonts, frames, text colours); it is applied
    // after them. Scroll bars: minimum, maximum and value above; line step 1, page step 10.
    const char* style = nullptr;
};

struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    ControlName name;
    ControlName parent = kClientArea;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const char* caption = ""; // UTF-8
    bool visible = true;
    ControlLook look = {};
};

class Form {
  public:
    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    Form(Form&&) = default;
    Form& operator=(Form&&) = default;

    QWidget* window() const { return m_window; }

    // The checked lookups: the control of that name, of kind T. A name the form does not hold, or a
    // control of another kind, is reported by the lookup-failure policy and gives null (when the policy
    // lets the program go on); every form helper below does nothing with null.
    QWidget* control(ControlName name) const;
    template <class T> T* get(ControlName name) const {
        QWidget* widget = control(name);
        if (!widget) return nullptr;
        T* typed = qobject_cast<T*>(widget);
        if (!typed) reportLookupFailure(formName(), name.view(), "not of the kind asked for");
        return typed;
    }
    // Unchecked: the control of that UTF-8 name, or null. For names made at run time (copies).
    QWidget* find(std::string_view name) const;
    std::string_view formName() const;
    // The ControlSpec a control was built from (for copies: the template's, with the copy's name), or null.
    const ControlSpec* spec(std::string_view name) const;
    const std::vector<ControlSpec>& table() const { return m_table; }

    // The run-time copy of a control: a new control of the template's kind and look, with the template's
    // parent, place, size, caption and visibility, named newName (UTF-8). The template goes through the
    // checked lookup; null when newName is empty or taken. Code keeps the copy it gets (a QPointer) rather
    // than finding it again by its name.
    QWidget* copyControl(ControlName templateName, std::string_view newName);
    // Destroys a control made by copyControl of this form; controls of the table, and controls the form
    // did not make, stay.
    void deleteCopy(std::string_view name);
    void deleteCopy(const QWidget* copy);

  private:
    friend Form buildForm(QWidget* window, std::span<const ControlSpec> table);
    QWidget* create(const ControlSpec& spec);

    QWidget* m_window = nullptr;
    std::vector<ControlSpec> m_table;
    std::map<std::string, QWidget*, std::less<>> m_controls;
    std::map<std::string, ControlSpec, std::less<>> m_specs;
};

// Builds every control of the table inside window, parents before children (a parent must come
// earlier in the table).
Form buildForm(QWidget* window, std::span<const ControlSpec> table);

// Place and size in the parent's client area.
QRect controlRect(const QWidget* control);
// Moves the control in its parent's client area; a negative width or height keeps that value. A move to
// the rectangle the control already has does nothing.
void moveControl(QWidget* control, int left, int top, int width = -1, int height = -1);
void setControlLeft(QWidget* control, int left);

// Captions (GBK): label, button, edit box, text box, check box, hyperlink text.
void setCaption(QWidget* control, const Text& caption);
Text caption(const QWidget* control);

// The tag of a control (GBK), empty until set.
void setTag(QWidget* control, const Text& tag);
Text tag(const QWidget* control);

// Sets the picture of a picture box or a picture button; an empty block removes it. Bytes in any format
// Qt reads (JPEG, PNG, GIF); undecodable bytes remove the picture. False when no picture was set.
bool setPictureBytes(QWidget* control, std::span<const unsigned char> bytes);
bool hasPicture(const QWidget* control);

// Connects a signal of a control found by the checked lookup to a handler that lives as long as context.
// When the lookup fails the policy reports it and nothing is connected.
template <class Widget, class Signal, class Handler>
void connectControl(const Form& form, ControlName name, Signal signal, const QObject* context,
                    Handler handler) {
    if (Widget* widget = form.get<Widget>(name))
        QObject::connect(widget, signal, context, std::move(handler));
}

} // namespace zorvel
