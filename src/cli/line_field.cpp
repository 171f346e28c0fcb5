/*
 * Escapes one field in a single pass. The backslash is doubled as well, because otherwise a name
 * holding a backslash and an n would read the same as one holding a newline.
 */
#include "cli/line_field.h"

namespace sonalto::cli {

std::string LineField(std::string_view text) {
    std::string field;
    field.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                field += "\\\\";
                break;
            case '\t':
                field += "\\t";
                break;
            case '\n':
                field += "\\n";
                break;
            case '\r':
                field += "\\r";
                break;
            default:
                field += c;
        }
    }
    return field;
}

}  // namespace sonalto::cli
