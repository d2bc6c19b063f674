// The windows, offscreen: captions, defaults, page order and the wiring of their buttons.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "catalogue/catalogue_fixture.h"
#include "catalogue/qt/UStandard.h"
#include "commands/handlers.h"
#include "commands/qt/UFFarsi.h"
#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "editwin/qt/UFarsiCad.h"
#include "engine/naskh_encoder.h"
#include "host_fixture.h"
#include "shell/Navisaz.h"
#include "shell/help_tips.h"
#include "shell/qt_translations.h"
#include "text_helpers.h"
#include "ui_Navisaz.h"
#include "ui_UFFarsi.h"
#include "ui_UFarsiCad.h"
#include "ui_UStandard.h"

namespace navisaz {
namespace {

// The host is started before the form is made, and the program folder is set in between, because
// building the form reads that folder.
class Windows : public testing::HostFixture {
  protected:
    void SetUp() override {
        StartHost();
        // MainWindowAndItsStrip expects this folder, with a trailing slash added, in the RUNPATH
        // setting once the form has been built.
        platform.programFolder = u"/opt/navisaz";
        form = std::make_unique<TForm1>(platform, hosts);
    }
    std::unique_ptr<TForm1> form;
};

// Every command button of the surface explains itself with the help page's words.
TEST_F(Windows, EveryCommandButtonHasItsHelpAsTooltip) {
    // The help page is read from the source tree, so the test checks the tooltips against the same
    // page the program ships.
    QFile page(QStringLiteral(NAVISAZ_SOURCE_DIR "/data/HELP/index.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // A positive count shows that at least one entry of the page matched a control.
    EXPECT_GT(SetHelpTooltips(*form, html), 0);
    std::vector<std::u16string> buttons = HandlerControlNames();
    // Button18 is not among the handler controls but is expected to carry a tooltip as well.
    buttons.push_back(u"Button18");
    for (const std::u16string& name : buttons) {
        const auto* button =
            form->FFarsi1()->findChild<QPushButton*>(QString::fromStdU16String(name));
        // HandlerControlNames also names controls that are not push buttons, and those are
        // skipped.
        if (button == nullptr)
            continue;  // a control without a button (the number field)
        EXPECT_FALSE(button->toolTip().isEmpty())
            << Narrow(name) << " " << button->text().toStdString();
    }
    const auto* naskh = form->FFarsi1()->findChild<QPushButton*>("Button3");
    EXPECT_TRUE(naskh->toolTip().startsWith(QString::fromUtf16(u"هر سطر کادر متن")))
        << naskh->toolTip().toStdString();
    // HelpEntries pairs each dt with its dd. Entities are decoded, tags are stripped, and a line
    // break with its indentation collapses to one space, as in "one two".
    const auto entries = HelpEntries("<dt>A &amp; <b>B</b></dt>\n<dd>one\n  two</dd>");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], std::make_pair(QString("A & B"), QString("one two")));
}

// The standard dialogs' buttons in Persian, from Qt's own translation.
TEST(QtTranslations, TheStandardButtonsArePersian) {
    // The translator is installed only while the first button box is built and removed before the
    // second one, so the two Cancel captions can be compared.
    const std::unique_ptr<QTranslator> persian = PersianQtTranslator();
    ASSERT_NE(persian, nullptr);
    QApplication::installTranslator(persian.get());
    const QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const QString cancel = buttons.button(QDialogButtonBox::Cancel)->text();
    QApplication::removeTranslator(persian.get());
    EXPECT_NE(cancel,
              QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text());
    bool persianLetters = false;
    // At least one character must fall in the Unicode Arabic block, U+0600 to U+06FF, which holds
    // the Persian letters.
    for (const QChar c : cancel)
        persianLetters = persianLetters || (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF);
    EXPECT_TRUE(persianLetters) << cancel.toStdString();
}

// The texts of the host and of the number reading, shown in Persian: whole, with the names and
// numbers they carry put into their translation, and with lists of parts translated part by part.
// What the program does not know, and its own Persian texts, are shown as they are; without the
// translation, everything is.
TEST(QtTranslations, TheLowerLayersTextsAreShownInTheUsersLanguage) {
    struct Case {
        const char16_t* text;
        const char16_t* persian;
    };
    // In the Persian lines, counts are in Persian digits and Latin names are set apart with
    // directional isolates, so that they read as written; a number quoted back stays as typed.
    const Case cases[] = {
        {u"Input cancelled by the user", u"کاربر ورودی را لغو کرد"},
        {u"'12,5' is not a valid floating point value", u"«12,5» عدد اعشاری معتبری نیست"},
        {u"'0xZZZZ' is not a valid integer value", u"'0xZZZZ' is not a valid integer value"},
        {u"Undone: 200 changed, 1 added, settings", u"واگردانده شد: ۲۰۰ تغییر، ۱ افزوده، تنظیمات"},
        {u"Linetype \"Dash dot\" not found. Use the LOAD option to load it.",
         u"نوع خط «\u2066Dash dot\u2069» یافت نشد. با گزینه LOAD آن را بارگذاری کنید."},
        {u"Command: pl", u"فرمان: \u2066pl\u2069"},
        {u"Specify next point or [Close/Undo]: ", u"نقطه بعدی را مشخص کنید یا [Close/Undo]: "},
        {u"محل نقطه را انتخاب کنيد : ", u"محل نقطه را انتخاب کنيد : "},
        {u"Undone: something else", u"واگردانده شد: \u2066something else\u2069"},
        {u"A text of nobody's", u"A text of nobody's"},
        {u"", u""},
    };
    // With no translation installed, ShownText returns every case unchanged, the empty text
    // included.
    for (const Case& c : cases) {
        const QString text = QString::fromStdU16String(c.text);
        EXPECT_EQ(ShownText(text), text) << "without the translation";
    }
    {
        // Persian installs two translators; every case then has to match its Persian form exactly,
        // directional isolates included.
        const auto persian = InstallTranslations(Language::Persian);
        ASSERT_EQ(persian.size(), 2u);
        for (const Case& c : cases) {
            EXPECT_EQ(ShownText(QString::fromStdU16String(c.text)),
                      QString::fromStdU16String(c.persian));
        }
    }
    // Choosing English installs nothing, and after it the same text comes back untranslated.
    EXPECT_TRUE(InstallTranslations(Language::English).empty());
    EXPECT_EQ(ShownText("Input cancelled by the user"), "Input cancelled by the user");
    // LanguageNamed ignores case, "EN" and "fa" both resolve, and an unknown code gives no
    // language.
    EXPECT_EQ(LanguageNamed("EN"), Language::English);
    EXPECT_EQ(LanguageNamed("fa"), Language::Persian);
    EXPECT_EQ(LanguageNamed("de"), std::nullopt);
}

TEST_F(Windows, CommandSurfaceCaptionsDefaultsAndPages) {
    struct Caption {
        const char* control;
        const char* text;
    };
    // Captions are compared exactly, so the leading, trailing and doubled spaces in several of
    // them are part of what is expected.
    const Caption captions[] = {
        {"Button3", "فارسي نويسي جملات فوق با نسخ"},
        {"Button14", "تغيير متن فارسي داخل تکست"},
        {"Button10", " در کليبورد TTF"},
        {"Button20", "مختصات پلي لاين"},
        {"Button8", "IPT فارسي نويس جملات فوق با "},
        {"Button9", " در کليبورد IPT "},
        {"Button16", "مختصات زن"},
        {"Button17", "کپي با افزايش"},
        {"Button7", "ارتفاع متن"},
        {"Button18", "در اتوکد قرار بگير"},
        {"Button1", "تصحيح متنهاي خراب"},
        {"Button12", "تبديل متنهاي فونت نسخ به فونت ويندوز"},
        {"Button13", "تبديل متنهاي فونت شيراز2 به فونت ويندوز"},
        {"Button2", "تبديل متنهاي فونت ويندوز DText به نسخ"},
        {"Button15", "تبديل متنهاي فونت ويندوز MText به نسخ"},
        {"Button6", "فارسي نويسي با فارسي و ساده"},
        {"Button5", "فارسي نويسي با کاتب ونسخ"},
        {"Button11", "انتخاب فونت ويندوز"},
        {"Button4", "بارگذاري فونتهاي اتوکد  و لاين تايپ ها و هاشور ها"},
        {"Button19", "بارگذاري فونتهاي IPT"},
    };
    TFFarsi* frame = form->FFarsi1();
    for (const Caption& c : captions) {
        auto* button = frame->findChild<QPushButton*>(c.control);
        ASSERT_NE(button, nullptr) << c.control;
        EXPECT_EQ(button->text().toStdString(), c.text) << c.control;
    }
    EXPECT_TRUE(frame->ui().Button16->font().bold());
    EXPECT_TRUE(frame->ui().Button17->font().bold());
    EXPECT_EQ(frame->ui().Label1->text().toStdString(), "عدد به حروف");
    // Each of these controls starts out with the text ControlDefault gives it.
    for (const Control control : {Control::Memo, Control::TextHeight, Control::Decimals,
                                  Control::NumberToSpell, Control::WindowsFont}) {
        EXPECT_EQ(frame->Text(control), ControlDefault(control));
    }
    const QTabWidget* pages = frame->ui().PageControl1;
    // The surface has three pages, opens on the first, reads right to left, and its memo does not
    // wrap lines.
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0).toStdString(), "فارسي نويسي");
    EXPECT_EQ(pages->tabText(1).toStdString(), "ابزار متون فارسي");
    EXPECT_EQ(pages->tabText(2).toStdString(), "تنظيمات");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(frame->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(frame->ui().Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(Windows, MainWindowAndItsStrip) {
    // The title is compared exactly, including its double space.
    EXPECT_EQ(form->windowTitle().toStdString(), "نويساز  401");
    EXPECT_EQ(form->ui().Button1->text().toStdString(), "Help");
    EXPECT_EQ(form->ui().Button2->text().toStdString(), "استاندارد NCC");
    EXPECT_TRUE(form->ui().Memo1->isReadOnly());
    // FormCreate recorded the install folder.
    EXPECT_EQ(platform.settings.at({u"Navisaz", u"RUNPATH"}), u"/opt/navisaz/");
    // Clicking Help opens HELP/index.htm under the recorded program folder, and nothing else.
    form->ui().Button1->click();
    ASSERT_EQ(platform.opened.size(), 1u);
    EXPECT_EQ(platform.opened[0], u"/opt/navisaz/HELP/index.htm");
}

TEST_F(Windows, Button14IsRoutedThroughTheMainWindow) {
    // The text entity is created empty; its handle is queued as the user's answer to the selection
    // prompt that Button14 raises.
    sim::EntityRef text = AddEntity(sim::EntityKind::Text);
    form->FFarsi1()->SetText(Control::Memo, u"سلام");
    // The frame's button is clicked, yet the work is expected to go through the main window's
    // wiring.
    user->QueueSelection({text->handle});
    form->FFarsi1()->Button14()->click();
    EXPECT_TRUE(platform.errors.empty());
    // The expected text is the memo word taken to Windows-1256 bytes, passed through
    // WindowsToNaskh, and widened back from that code page.
    EXPECT_EQ(text->text,
              WidenBytes(CodePage::Windows1256, WindowsToNaskh(testing::Cp1256("سلام"))));
}

// The catalogue window reads the working store in the current folder's CADSupport.
class CatalogueWindows : public Windows {
  protected:
    // The store is created and filled in the scratch folder's CADSupport before the working folder
    // moves there, because the window finds the store relative to it.
    void SetUp() override {
        Windows::SetUp();
        // The working folder is process-wide, so it is saved here and restored in TearDown;
        // otherwise later tests would run inside the scratch folder.
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(folder / "CADSupport");
        FeatureStore::Create(folder / "CADSupport" / "standard_ZAMINI.sqlite");
        {
            FeatureStore store(folder / "CADSupport" / "standard_ZAMINI.sqlite");
            // The inner block ends this FeatureStore before the window opens the same file.
            testing::FillCatalogue(store);
        }
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        // The form and its windows go first, then the folder is restored; the scratch folder
        // itself goes when the fixture is destroyed.
        form.reset();
        std::filesystem::current_path(previous);
    }
    bool Placed(const std::u16string& placement) const {
        return std::find(platform.events.begin(), platform.events.end(), placement) !=
               platform.events.end();
    }
    std::filesystem::path previous;
    testing::ScratchFolder scratch;
    // Declared after scratch so that scratch exists before this reference binds to its path.
    const std::filesystem::path& folder = scratch.path();
};

TEST_F(CatalogueWindows, EachClickOpensANewWindowInsideTheHostsWindow) {
    // Two clicks give two windows, numbered 1 and 2, each placed inside the host's window at the
    // same position; FStandard keeps the later one, and both remain children of the form.
    form->ui().Button2->click();
    form->ui().Button2->click();
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_TRUE(Placed(u"parent of TFStandard1: 4242 at 671,36"));
    EXPECT_TRUE(Placed(u"parent of TFStandard2: 4242 at 671,36"));
    ASSERT_TRUE(form->FStandard);
    EXPECT_EQ(form->FStandard->objectName(), "TFStandard2");
    EXPECT_EQ(form->findChildren<TFStandard*>().size(), 2);
}

TEST_F(CatalogueWindows, MenusAndSearchNarrowTheListAndTheNotesFollow) {
    form->ui().Button2->click();
    TFStandard& window = *form->FStandard;
    auto& ui = window.ui();
    EXPECT_EQ(ui.BtS->text(), "مقياس   1:500");
    // The filled catalogue shows 8 rows with no filter applied.
    EXPECT_EQ(ui.DBGrid1->model()->rowCount(), 8);
    // Choosing a feature type narrows the list to one row, and the notes memo follows to that
    // row's definition.
    window.N12Click(FeatureTypeChoices[6]);  // buildings
    EXPECT_EQ(ui.BtT->text(), "نوع:ساختمان");
    EXPECT_EQ(window.FilterDisplay(), " (a = 5) ");
    EXPECT_EQ(ui.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(ui.DBMemo2->toPlainText(), "definition");
    window.N12Click(FeatureTypeChoices[0]);
    // Resetting the type and searching for a single quote still leaves one row, the BUILDING
    // feature, so the quote is matched as part of a name.
    ui.ES->setText("'");  // a quote is only a character of the name
    EXPECT_EQ(ui.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(window.CurrentFeature()->layer, u"BUILDING");
    ui.Button3->click();
    // Button3 empties the search and brings all 8 rows back.
    EXPECT_EQ(ui.ES->text(), "");
    EXPECT_EQ(ui.DBGrid1->model()->rowCount(), 8);
    // Changing the scale changes only the label; the list keeps 8 rows.
    window.N1501Click(MapScaleChoices[0]);
    EXPECT_EQ(ui.BtS->text(), "مقياس    1:50");
    EXPECT_EQ(ui.DBGrid1->model()->rowCount(), 8);
    EXPECT_TRUE(platform.errors.empty());
}

TEST_F(CatalogueWindows, ThePolylineButtonDrawsTheCurrentFeature) {
    form->ui().Button2->click();
    TFStandard& window = *form->FStandard;
    window.ui().ES->setText("آهن");
    // The search leaves a single feature; Button1 makes its layer current and sends "pl " to the
    // host's command line.
    window.ui().Button1->click();
    EXPECT_TRUE(platform.errors.empty());
    // CLAYER is read back through the host's drawing, so the window set it there rather than only
    // in its own state.
    EXPECT_EQ(drawing().Variable(u"CLAYER").ToString(), u"RAIL");
    EXPECT_EQ(host->commandLog.back(), u"pl ");
}

TEST_F(CatalogueWindows, LoadingTheLibraryListsEveryFeatureWithABlock) {
    // A library that defines TREE only.
    sim::Drawing library;
    auto circle = std::make_shared<sim::EntityData>();
    circle->kind = sim::EntityKind::Circle;
    circle->radius = 1;
    circle->handle = library.NewHandle();
    library.blocks.push_back({.name = u"TREE", .entities = {circle}});
    // The library is saved under the file name the window looks for in CADSupport.
    dxf::SaveDxf(library, folder / "CADSupport" / "BRMT2000-3.dxf");
    dxf::ReadDrawingFilesAsDxf(*host);
    // RUNPATH is pointed at the scratch folder, in the same trailing-slash form the fixture
    // records.
    platform.settings[{u"Navisaz", u"RUNPATH"}] = Widen(folder.string()) + u"/";

    form->ui().Button2->click();
    TFStandard& window = *form->FStandard;
    window.N12Click(FeatureTypeChoices[4]);  // roads: no feature there has a block
    // Even though the roads filter matches no block, Button7 yields 3 rows, so its block filter
    // replaces the type filter rather than adding to it.
    window.ui().Button7->click();
    EXPECT_TRUE(platform.errors.empty());
    // The displayed filter text is compared exactly, including its spacing.
    EXPECT_EQ(window.FilterDisplay(), "Block_Name  <> '-' ");
    EXPECT_EQ(window.ui().DBGrid1->model()->rowCount(), 3);  // TREE, WELL, TANK
    EXPECT_EQ(window.CurrentFeature()->blockName, u"TREE");
    // TREE is marked as existing because the loaded library defines that block.
    EXPECT_TRUE(window.CurrentFeature()->isExist);
    // The kind filter combined with all types leaves only TREE.
    window.N16Click(FeatureKindChoices[2]);  // point features: only TREE's block exists
    window.N12Click(FeatureTypeChoices[0]);
    EXPECT_EQ(window.ui().DBGrid1->model()->rowCount(), 1);
}

TEST_F(CatalogueWindows, NoHostOrNoCatalogueMeansNoWindow) {
    // Without a host, the click shows the host-not-found message and opens no window.
    hosts.Clear();
    form->ui().Button2->click();
    EXPECT_NE(std::find(platform.messages.begin(), platform.messages.end(), HostNotFoundMessage),
              platform.messages.end());
    EXPECT_FALSE(form->FStandard);
    StartHost();
    // With the host back but the store removed, the click gives exactly one error, and no window
    // is left behind.
    std::filesystem::remove(folder / "CADSupport" / "standard_ZAMINI.sqlite");
    form->ui().Button2->click();
    ASSERT_EQ(platform.errors.size(), 1u);
    // The message is searched for this file name, although the removed store is the .sqlite file.
    EXPECT_NE(platform.errors[0].find(u"standard_ZAMINI.mdb was not found"), std::u16string::npos);
    EXPECT_FALSE(form->FStandard);
    EXPECT_TRUE(form->findChildren<TFStandard*>().isEmpty());
}

TEST_F(Windows, Button18OpensANewEditWindowInsideTheHostsWindow) {
    // Each click places a new edit window, numbered 1 and 2, inside the host's window at the same
    // position.
    form->FFarsi1()->ui().Button18->click();
    form->FFarsi1()->ui().Button18->click();
    EXPECT_NE(std::find(platform.events.begin(), platform.events.end(),
                        u"parent of TFarsiCad1: 4242 at 833,104"),
              platform.events.end());
    EXPECT_NE(std::find(platform.events.begin(), platform.events.end(),
                        u"parent of TFarsiCad2: 4242 at 833,104"),
              platform.events.end());
    // Events are cleared after the host is removed, so any placement event from now on would come
    // from this click.
    hosts.Clear();  // no host: no window
    platform.events.clear();
    form->FFarsi1()->ui().Button18->click();
    EXPECT_NE(std::find(platform.messages.begin(), platform.messages.end(), HostNotFoundMessage),
              platform.messages.end());
    for (const auto& event : platform.events)
        EXPECT_EQ(event.find(u"parent of"), std::u16string::npos);
}

// The columns of a memo's visible area where its text has ink, as the user sees it.
std::pair<int, int> InkColumns(QPlainTextEdit& memo) {
    // Grabbing the viewport captures the text area exactly as painted, without the memo's frame.
    const QImage picture = memo.viewport()->grab().toImage();
    // first starts past the last column and last at -1, so a picture with no dark pixel is
    // reported as (width, -1).
    int first = picture.width(), last = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Only pixels darker than middle grey count as ink.
            if (qGray(picture.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// Both memos read right to left: a short Persian line, or a Latin one, stands at the right edge.
TEST_F(Windows, BothMemosSetTheirLinesAtTheRightEdge) {
    // Both windows must be shown, since hidden widgets are not painted and the grab would hold no
    // text.
    form->show();
    form->FFarsi1()->ui().Button18->click();
    QPlainTextEdit* editMemo = nullptr;
    // The edit window is reached only through the application's widget list, because Button18
    // gives no handle to it.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* window = qobject_cast<TFarsiCad*>(widget))
            editMemo = window->ui().Memo1;
    }
    ASSERT_NE(editMemo, nullptr);
    editMemo->window()->show();
    for (const char16_t* line : {u"ایستگاه ۵", u"P12"}) {
        for (QPlainTextEdit* memo : {form->FFarsi1()->ui().Memo1, editMemo}) {
            SCOPED_TRACE(memo->window()->objectName().toStdString() + " " + Narrow(line));
            memo->setPlainText(QString::fromStdU16String(line));
            // Pending layout and paint events are processed so that the grab shows the new text.
            QApplication::processEvents();
            const auto [first, last] = InkColumns(*memo);
            ASSERT_GE(last, 0) << "no text drawn";
            // Ink starting right of the middle means the line is aligned right; for a 300-pixel
            // viewport, the first dark column must be past 150.
            EXPECT_GT(first, memo->viewport()->width() / 2);
        }
    }
}

TEST_F(Windows, TypingANumberSpellsItIntoTheMemo) {
    // The thousands separator is dropped from the stored number, and the memo receives the number
    // spelled out in words.
    form->FFarsi1()->ui().Edit2->setText("1,000");
    EXPECT_EQ(form->FFarsi1()->Text(Control::NumberToSpell), u"1000");
    EXPECT_EQ(form->FFarsi1()->Text(Control::Memo), u"يک هزار");
}

TEST_F(Windows, ButtonsRunTheirCommandsAndErrorsReachTheUser) {
    // A text height that is not a number stops Button3, and exactly one conversion message reaches
    // the user's error list.
    form->FFarsi1()->SetText(Control::TextHeight, u"abc");
    form->FFarsi1()->ui().Button3->click();
    EXPECT_EQ(platform.errors,
              std::vector<std::u16string>{u"'abc' is not a valid floating point value"});
}

}  // namespace
}  // namespace navisaz

int main(int argc, char** argv) {
    // The platform must be chosen before QApplication is constructed; offscreen lets the windows
    // be built and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
