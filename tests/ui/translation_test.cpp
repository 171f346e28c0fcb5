#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTranslator>

#include "ui/look/hover_button.h"
#include "ui/window/core_texts.h"
#include "ui/window/file_list_ctrl.h"
#include "ui/window/file_table_model.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

// The German translation built into the program, installed for one test.
struct GermanTexts {
    QTranslator translator;
    bool loaded = translator.load(QStringLiteral(":/i18n/sonaltix_de.qm"));
    GermanTexts() { QCoreApplication::installTranslator(&translator); }
    ~GermanTexts() { QCoreApplication::removeTranslator(&translator); }
};

TEST(Translation, WindowTextsFromTablesAreTranslated) {
    GermanTexts german;
    ASSERT_TRUE(german.loaded);
    test::WindowFixture f;
    EXPECT_EQ(f.window->button(ButtonId::AddFiles).text(), QStringLiteral("&Dateien..."));
    EXPECT_EQ(f.window->button(ButtonId::RemoveAll).toolTip(),
              QStringLiteral("Alle Dateien aus der Liste entfernen"));
    EXPECT_EQ(f.window->model().headerData(COLUMN_LENGTH, Qt::Horizontal, Qt::DisplayRole),
              QStringLiteral("Länge"));
}

// What the engine and the loader write passes through the translation; names and paths in it
// stay as they are, and a text of a file's own (a target's name) is left alone.
TEST(Translation, EngineTextsAreTranslatedAroundTheirNames) {
    GermanTexts german;
    ASSERT_TRUE(german.loaded);
    EXPECT_EQ(StatusText("Conversion Failure"), QStringLiteral("Umwandlung fehlgeschlagen"));
    EXPECT_EQ(StatusText("Failed to create folder \"/m/a b\""),
              QStringLiteral("Ordner „/m/a b“ kann nicht angelegt werden"));
    EXPECT_EQ(StatusText("song.ogg"), QStringLiteral("song.ogg"));
    EXPECT_EQ(ProgressText("Adding file 3 of 20..."),
              QStringLiteral("Datei 3 von 20 wird hinzugefügt..."));
    EXPECT_EQ(ProgressText("Converting 2 of 5 file(s) to OGG..."),
              QStringLiteral("Datei 2 von 5 wird in OGG umgewandelt..."));
    EXPECT_EQ(ProgressText("Converting a.wav, b.wav...40%"),
              QStringLiteral("Umwandeln: a.wav, b.wav...40%"));
    EXPECT_EQ(LoadFailureText("Failed to load the following files.\n\n/m/x.wav\n<more files>...\n"
                              "\nTo get help, please contact <help@example.com>."),
              QStringLiteral("Die folgenden Dateien konnten nicht geladen werden.\n\n/m/x.wav\n"
                             "<weitere Dateien>...\n\nHilfe erhalten Sie unter "
                             "<help@example.com>."));
}

}  // namespace
}  // namespace sonalto::ui
