#pragma once
// The Qt boundary: the system's texts are GBK (zorvel::Text); Qt holds UTF-16. Source literals are UTF-8.

#include "common/text.h"

#include <QString>

#include <string_view>

namespace zorvel {

inline QString toQString(std::string_view gbk) {
    const std::string utf8 = gbkToUtf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline Text fromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return utf8ToGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// A UTF-8 source literal as a QString.
inline QString qtUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A UTF-8 source literal as a system text.
inline Text gbk(std::string_view utf8) {
    return utf8ToGbk(utf8);
}

} // namespace zorvel
