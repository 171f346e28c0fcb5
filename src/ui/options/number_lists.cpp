/*
 * Links combo box items to numbers through the items' user data, so callers need not depend on
 * item positions or translated text.
 */
#include "ui/options/number_lists.h"

namespace sonalto::ui {

void AddNumberItems(QComboBox& list, std::span<const int32_t> numbers, const QString& format) {
    for (const int32_t number : numbers) list.addItem(format.arg(number), number);
}

bool SelectNumber(QComboBox& list, int32_t number) {
    // findData gives the first match if a number occurs twice.
    const int index = list.findData(number);
    if (index < 0) return false;
    list.setCurrentIndex(index);
    return true;
}

std::optional<int32_t> SelectedNumber(const QComboBox& list) {
    if (list.currentIndex() < 0) return std::nullopt;
    return list.currentData().toInt();
}

}  // namespace sonalto::ui
