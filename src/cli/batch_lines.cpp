#include "cli/batch_lines.h"

#include "convert/batch_status.h"

namespace sonalto::cli {

void BatchLines::AddRow(FileEntry entry) {
    rows_.push_back(Row{std::move(entry), {}, items_.size()});
    items_.push_back(Item{static_cast<int32_t>(rows_.size() - 1), {}});
}

void BatchLines::AddUnreadable(std::string path) {
    items_.push_back(Item{-1, std::move(path)});
}

std::vector<int32_t> BatchLines::SelectedRows() const {
    std::vector<int32_t> rows(rows_.size());
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = static_cast<int32_t>(row);
    return rows;
}

void BatchLines::SetRowStatus(int32_t row, const std::string& text) {
    Row& target = rows_.at(row);
    target.status = text;
    if (text == kConvertingStatus) return;
    // The driver empties the target path of every file that did not convert before it writes
    // the status, so a target path here means the file converted.
    if (!target.entry.targetPath.empty()) ++converted_;
    PrintUpTo(target.item + 1);
}

void BatchLines::Finish() {
    PrintUpTo(items_.size());
}

void BatchLines::PrintUpTo(std::size_t end) {
    for (; printed_ < end && printed_ < items_.size(); ++printed_) PrintItem(items_[printed_]);
}

void BatchLines::PrintItem(const Item& item) {
    if (item.row < 0) {
        output_.PrintResultLine(item.path + "\t" + kConversionFailureStatus + "\t");
        return;
    }
    const Row& row = rows_[item.row];
    output_.PrintResultLine(row.entry.sourcePath + "\t" + row.status + "\t" + row.entry.targetPath);
}

}  // namespace sonalto::cli
