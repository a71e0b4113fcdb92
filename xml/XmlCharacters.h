#pragma once
// Which texts XML 1.0 lets a document be made of, asked before pugixml parses one. pugixml is
// lenient where the editor's parser and expat are not: it keeps bytes that are not UTF-8 and control
// characters as they are, and decodes "&#0;" to a NUL that ends the value early or "&#xD800;" to
// bytes that are no UTF-8. A text the server sent is refused whole rather than read as some other
// text. Used by ParseXml and by the host, which serves such a drawing as it is in its file.

#include <cstddef>
#include <string_view>

/// Whether the text holds only what XML 1.0 allows: UTF-8 (no overlong forms, no surrogates,
/// nothing beyond U+10FFFF) of characters other than U+FFFE and U+FFFF and the C0 controls but tab,
/// line feed and carriage return, and each "&#" outside comments, CDATA sections and processing
/// instructions a character reference ("&#65;", "&#x41;") to such a character. One pass over the
/// text; a second only when a reference is refused, to see where it stands.
bool IsXmlText(std::string_view text);
/// Where the text first holds what IsXmlText refuses (the byte, or the "&#" of the reference);
/// npos when it holds nothing of the kind.
size_t XmlTextFault(std::string_view text);
