#pragma once
// The names by which code reaches the controls of a form. Every control that code touches has one
// constant of this type, declared with ZORVEL_CONTROL under the control's own (Chinese) name; the form
// table and the handlers both use that constant, so a name is written once and a typo does not compile.

#include <string_view>

namespace zorvel {

struct ControlName {
    const char* utf8 = ""; // the control's object name, UTF-8

    constexpr std::string_view view() const { return utf8 ? std::string_view(utf8) : std::string_view(); }
    constexpr bool empty() const { return view().empty(); }
    friend constexpr bool operator==(ControlName a, ControlName b) { return a.view() == b.view(); }
};

// The parent of the controls that lie directly on the window's client area.
inline constexpr ControlName kClientArea{""};

} // namespace zorvel

// Declares the constant `identifier` naming the control whose object name is the identifier's own text.
#define ZORVEL_CONTROL(identifier)                                                                           \
    inline constexpr ::zorvel::ControlName identifier {                                                      \
#identifier                                                                                          \
    }
