// The window's pieces of every target of the format table: a page of the options sheet and the
// two convert commands.
#include <gtest/gtest.h>

#include <set>

#include "base/format_table.h"
#include "options_test_support.h"
#include "ui/window/commands.h"

namespace sonalto::ui {
namespace {

// Goes from the format table to the tabs and command rows, then from the command rows back to the
// table, so a row for a format that is no target fails too.
TEST(TargetPieces, EveryTargetHasAnOptionsPageAndItsConvertCommands) {
    test::SheetFixture f;
    f.Open();
    // Shared by all formats: an id used twice, even within one row, makes the insert fail.
    std::set<int> commands;
    for (const FormatInfo& format : Formats()) {
        if (!format.target) continue;
        const QString name = QString::fromUtf8(format.displayName.data(),
                                               static_cast<qsizetype>(format.displayName.size()));
        SCOPED_TRACE(name.toStdString());
        int pages = 0;
        for (int index = 0; index < f.sheet->tabs().count(); ++index) {
            // Counts on after a match, so a doubled page gives 2 and fails like a missing one.
            if (f.sheet->tabs().tabText(index) == name + " Options") ++pages;
        }
        EXPECT_EQ(pages, 1) << "no options page";
        int rows = 0;
        for (const ConvertCommands& convert : kConvertCommands) {
            if (convert.format != format.code) continue;
            ++rows;
            EXPECT_TRUE(commands.insert(int(convert.all)).second);
            EXPECT_TRUE(commands.insert(int(convert.selected)).second);
        }
        EXPECT_EQ(rows, 1) << "no convert commands";
    }
    // The loop above skips formats that are no target, so their rows are caught only here.
    for (const ConvertCommands& convert : kConvertCommands) {
        EXPECT_TRUE(IsTargetFormat(convert.format)) << convert.format;
    }
}

}  // namespace
}  // namespace sonalto::ui
