#pragma once

#include <QComboBox>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace sonalto::ui {

// Drop-down lists of numbers (bit rates, sample rates, option codes): each item carries its
// number, the items keep the order they were added in.

// Adds one item per number, its text `format` with the number for %1.
void AddNumberItems(QComboBox& list, std::span<const int32_t> numbers, const QString& format);
// Selects the item carrying `number`; false, and the selection unchanged, when there is none.
bool SelectNumber(QComboBox& list, int32_t number);
// The number of the selected item; nothing when no item is selected.
std::optional<int32_t> SelectedNumber(const QComboBox& list);

}  // namespace sonalto::ui
