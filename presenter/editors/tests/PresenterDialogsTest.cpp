// The colour dialog and the picture dialog of Calverin's inspector.
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "PropertyShots.h"

#include "zelq/model/CellDrawing.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/presenter/ColorDialog.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/properties/ValueDialogs.h"

using namespace zelq;
using inspector::testing::Shoot;
using presenter::TEditorColorForm;

namespace {

// The settings store the dialogs read and write, kept in memory.
client::TIniStore& Store() {
  // One store for the whole run, so what one dialog saves is there for the next until init clears
  // it.
  static client::TIniStore store;
  return store;
}

void UseStore() {
  // The lambda returns by value, so a dialog gets its own copy of the settings. Changes made to it
  // reach the store when SaveStore replaces the whole content.
  model::DataHost().LoadStore = [] { return Store(); };
  model::DataHost().SaveStore = [](const client::TIniStore& s) { Store() = s; };
}

// The colour a swatch of a tab paints, read from its picture.
QRgb SwatchColor(QWidget& iTab, const QString& iName) {
  auto* swatch = iTab.findChild<QWidget*>(iName);
  // A missing swatch gives a colour that no test expects, so the comparison fails instead of a
  // null pointer being used.
  if (!swatch) return 0x12345678u;
  // Swatches are 30 by 15, so the point (10, 7) lies well inside the painted area and away from
  // the edge.
  return swatch->grab().toImage().pixel(10, 7);
}

}  // namespace

class PresenterDialogsTest : public QObject {
  Q_OBJECT
private slots:
  // Runs before each test function, so no test sees the recent colours or the tab that another one
  // saved.
  void init() {
    UseStore();
    Store().Clear();
  }

  void colorTexts_data() {
    // Colours are written as alpha, red, green and blue, two hex digits each.
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("office 1") << 0xFF4472C4u << "Office 1"
                              << "#FF4472C4";
    // The Office palette is searched before the signal colours.
    QTest::newRow("office 4") << 0xFFFFC000u << "Office 4"
                              << "#FFFFC000";
    // A palette colour has a caption but is stored as hex digits; the text column never holds an
    // "Office" name.
    QTest::newRow("office 30") << 0xFFA9D18Eu << "Office 30"
                               << "#FFA9D18E";
    QTest::newRow("green") << 0xFF00B050u << "Office Green"
                           << "#FF00B050";
    // Differs from Office 4 by one step of green, C1 against C0, so captions must come from an
    // exact match and not from the nearest colour.
    QTest::newRow("yellow") << 0xFFFFC100u << "Office Yellow"
                            << "#FFFFC100";
    QTest::newRow("red") << 0xFFC00000u << "Office Red"
                         << "#FFC00000";
    // A colour with a standard name is written by that name, unlike the palette colours above.
    QTest::newRow("named") << 0xFFFF0000u << "Red"
                           << "Red";
    // Aqua and Cyan are two standard names for this value; the text must settle on one of them so
    // that it stays the same each time.
    QTest::newRow("first name of two") << 0xFF00FFFFu << "Aqua"
                                       << "Aqua";
    QTest::newRow("white") << 0xFFFFFFFFu << "White"
                           << "White";
    // Zero is fully transparent and has its own word; opaque black is 0xFF000000 and a different
    // colour.
    QTest::newRow("null") << 0u << "Null"
                          << "Null";
    QTest::newRow("plain") << 0x80102030u << "#80102030"
                           << "#80102030";
  }
  void colorTexts() {
    QFETCH(uint, color);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QCOMPARE(presenter::ColorCaption(color), caption);
    QCOMPARE(presenter::ColorText(color), text);
    // Reads the text back to the same colour. The fallback value equals no colour in the table, so
    // a text that cannot be read fails the row.
    QCOMPARE(presenter::ColorOfText(text).value_or(0x12345678u), QRgb(color));
  }

  // Reading ignores case and outer spaces, and six digits get full alpha: " #102030 " becomes
  // 0xFF102030. Five digits, wrong digits and an empty text give no value, which is distinct from
  // the colour 0 that "#00000000" gives.
  void colorTextsRead() {
    const struct {
      const char* Text;
      std::optional<QRgb> Color;
    } cases[] = {{"red", 0xFFFF0000u},     {" #102030 ", 0xFF102030u},  {"#00000000", 0u}, {"nonsense", std::nullopt},
                 {"#12345", std::nullopt}, {"#GG102030", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) QCOMPARE(presenter::ColorOfText(c.Text), c.Color);
  }

  void firstOpening() {
    TEditorColorForm d(nullptr);
    // The store is empty here, so the tab and the recent list checked below are the dialog's own
    // defaults.
    d.LoadColor(0xFF4472C4u);
    // The "Design" tab, forty white recent colours.
    QCOMPARE(d.TabControl->currentIndex(), 1);
    QCOMPARE(d.Recent().size(), 40);
    QWidget* recent = d.TabControl->widget(3);
    QCOMPARE(recent->findChildren<QWidget*>(QRegularExpression("^Swatch")).size(), 40);
    QCOMPARE(SwatchColor(*recent, "Swatch4_10"), 0xFFFFFFFFu);
    // Swatches are named by row and column, both counted from 1. Columns are 34 apart and rows 18,
    // so row 4, column 10 starts at 314, 62, which leaves gaps of 4 and 3 between the 30 by 15
    // boxes.
    QCOMPARE(recent->findChild<QWidget*>("Swatch4_10")->geometry(), QRect(34 * 10 - 26, 18 * 4 - 10, 30, 15));
    // The palettes where their tables put them; rows 2 and 8 of "Design" stay empty.
    QWidget* design = d.TabControl->widget(1);
    QCOMPARE(SwatchColor(*design, "Swatch1_3"), 0xFF8CB4D2u);
    QCOMPARE(SwatchColor(*design, "Swatch9_10"), 0xFF7030A0u);
    QVERIFY(!design->findChild<QWidget*>("Swatch2_1") && !design->findChild<QWidget*>("Swatch8_1"));
    QWidget* office = d.TabControl->widget(2);
    QCOMPARE(SwatchColor(*office, "Swatch3_10"), 0xFFA9D18Eu);
    QCOMPARE(SwatchColor(*office, "Swatch5_2"), 0xFFFFC100u);
    // Before any choice the new colour equals the loaded one, so both labels, the edit and the
    // picker must agree.
    QCOMPARE(d.LabelCurrent->text(), QString("Current\n(Office 1)"));
    QCOMPARE(d.LabelNew->text(), QString("New\n(Office 1)"));
    QCOMPARE(d.EditColorText->text(), QString("Office 1"));
    QCOMPARE(d.ColorPicker->currentColor().rgba(), 0xFF4472C4u);
    d.show();
    // Takes one picture per tab, named after the tab page's object name, so renaming a page also
    // renames its picture.
    for (int tab = 0; tab < d.TabControl->count(); ++tab) {
      d.TabControl->setCurrentIndex(tab);
      Shoot(d, "presenter-dialog-color-" + d.TabControl->widget(tab)->objectName());
    }
  }

  // The blocks depend on their order: each opens a new dialog on the store that the blocks before
  // it left behind.
  void okAndCancel() {
    {
      // OK at once on an Office colour: Cancel, the colour first in the recent list anyway.
      TEditorColorForm d(nullptr);
      d.LoadColor(0xFFFFC000u);
      d.DoOK();
      // Rejected tells the caller that there is nothing to write, although the recent list is
      // still updated and saved.
      QCOMPARE(d.result(), int(QDialog::Rejected));
      QCOMPARE(d.Recent().first(), QString("#FFFFC000"));
    }
    // Stored colours are numbered from 0, so Color39 is the last of the forty. It still holds the
    // white that fills an unused place.
    QCOMPARE(Store().ReadString("EditorColorForm", "Color0", ""), "#FFFFC000");
    QCOMPARE(Store().ReadString("EditorColorForm", "Color39", ""), "White");
    {
      // A click on a swatch, then OK: a new colour. The colour chosen twice is kept once.
      TEditorColorForm d(nullptr);
      // The recent colours come from the store when the dialog is built, before LoadColor is
      // called.
      QCOMPARE(SwatchColor(*d.TabControl->widget(3), "Swatch1_1"), 0xFFFFC000u);
      d.LoadColor(0xFF000000u);
      d.TabControl->setCurrentIndex(2);
      QTest::mouseClick(d.TabControl->widget(2)->findChild<QWidget*>("Swatch1_4"), Qt::LeftButton);
      QCOMPARE(d.NewColor(), 0xFFFFC000u);
      QCOMPARE(d.LabelNew->text(), QString("New\n(Office 4)"));
      QCOMPARE(d.LabelCurrent->text(), QString("Current\n(Black)"));
      d.DoOK();
      QCOMPARE(d.result(), int(QDialog::Accepted));
      // This colour already stood first from the block before. Choosing it again must not add a
      // second entry, and the list keeps its length.
      QCOMPARE(d.Recent().count("#FFFFC000"), 1);
      QCOMPARE(d.Recent().size(), 40);
    }
    // The saved tab is the one open at OK; the next dialog is expected to start on it.
    QCOMPARE(Store().ReadInteger("EditorColorForm", "Tab", -1), 2);
    {
      // A double click acts as OK; a text that is no colour sets black; Cancel keeps the list.
      TEditorColorForm d(nullptr);
      QCOMPARE(d.TabControl->currentIndex(), 2);
      d.LoadColor(0xFFFFFFFFu);
      d.EditColorText->setText("no colour");
      // setText clears the modified flag and emits no editingFinished, so the test does both by
      // hand to act like a user who typed and left the field.
      d.EditColorText->setModified(true);
      emit d.EditColorText->editingFinished();
      QCOMPARE(d.NewColor(), 0xFF000000u);
      QCOMPARE(d.ColorPicker->currentColor().rgba(), 0xFF000000u);
      QCOMPARE(d.EditColorText->text(), QString("Black"));
      // Leaving the text unchanged changes nothing.
      d.EditColorText->setModified(false);
      emit d.EditColorText->editingFinished();
      QCOMPARE(d.NewColor(), 0xFF000000u);
      d.reject();
    }
    // The black set in the cancelled dialog has not reached the saved list.
    QCOMPARE(Store().ReadString("EditorColorForm", "Color0", ""), "#FFFFC000");
    {
      TEditorColorForm d(nullptr);
      d.LoadColor(0xFFFFFFFFu);
      // The double click picks the colour and closes the dialog in one go, with no call of DoOK
      // from the test.
      QTest::mouseDClick(d.TabControl->widget(1)->findChild<QWidget*>("Swatch9_1"), Qt::LeftButton);
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QCOMPARE(d.NewColor(), 0xFFC00000u);
      // The newest colour goes to the front and pushes the earlier one to second place.
      QCOMPARE(d.Recent().mid(0, 2), (QStringList{"#FFC00000", "#FFFFC000"}));
    }
    {
      // A text typed and OK pressed at once: the text's colour.
      TEditorColorForm d(nullptr);
      d.LoadColor(0xFFFFFFFFu);
      d.EditColorText->selectAll();
      // Replaces the selected text as typing would. No editingFinished follows, so DoOK itself has
      // to take over the text still waiting in the field.
      d.EditColorText->insert("#ff0000");
      d.DoOK();
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QCOMPARE(d.NewColor(), 0xFFFF0000u);
    }
  }

  // The inspector's colour row opens the dialog; Cancel there (or OK on the same colour)
  // writes nothing.
  void inspectorRow() {
    auto frame = presenter::NewPresenterFrame();
    presenter::InitWorksheet(*frame, 3, 2);
    model::TComponent* grid = frame->FindComponent("GridWorksheet");
    model::TComponent* label = frame->CreateComponent("TIntLabel", *grid, "Label");
    const widgets::TEditorRow* row = nullptr;
    // The row is looked up by the name of its editor, so the test does not depend on where it
    // stands in the list.
    for (const widgets::TEditorRow& r : presenter::PresenterGui().Editors())
      if (r.Editor == "TEditorColorForm") row = &r;
    QVERIFY(row && row->Open);
    model::TRecordingPrompt prompt;
    const model::TPropertyInfo* info = label->Class().Find("Color");
    QVERIFY(info);
    auto call = [&](std::function<void(TEditorColorForm&)> iAct) {
      // Open blocks in the dialog's own event loop, so the action has to be queued before the
      // call. The timer fires once that loop runs, when the dialog is the active modal widget.
      QTimer::singleShot(0, [iAct] {
        auto* d = qobject_cast<TEditorColorForm*>(QApplication::activeModalWidget());
        QVERIFY(d);
        iAct(*d);
      });
      const model::TInspectorTarget target(label);
      return row->Open({target, *info, label->Value("Color"), nullptr, &prompt});
    };
    const QVariant before = label->Value("Color");
    // DoOK on the unchanged colour ends as Cancel, so Open returns false and the label keeps its
    // value.
    QVERIFY(!call([](TEditorColorForm& d) { d.DoOK(); }));
    QCOMPARE(label->Value("Color"), before);
    QVERIFY(call([](TEditorColorForm& d) { d.PickColor(0xFF70AD47u, true); }));
    // The cast to 32 bits drops the sign, so the comparison holds whether the property gives the
    // colour as a negative or a positive number.
    QCOMPARE(quint32(label->Value("Color").toLongLong()), 0xFF70AD47u);
  }

  // White turned transparent becomes 0 and stays 0 even when odd values are asked for too.
  // Otherwise an even colour gains one in blue, 0xFF102030 to 0xFF102031, and an odd one is left
  // alone.
  void convertBitmapColors() {
    // Opaque black gets its lowest bit set, never a borrow into the alpha byte.
    const struct {
      QRgb Pixel;
      bool WhiteToTransparent, MakeOdd;
      QRgb Result;
    } cases[] = {
        {0xFFFFFFFFu, true, false, 0u},
        {0xFFFFFFFFu, false, true, 0xFFFFFFFFu},
        {0xFF102030u, false, true, 0xFF102031u},
        {0xFF102031u, false, true, 0xFF102031u},
        {0u, true, true, 0u},
        {0xFF000000u, false, true, 0xFF000001u},
        {0xFF102030u, true, false, 0xFF102030u},
        {0xFFFFFFFFu, true, true, 0u},
    };
    for (const auto& c : cases) {
      // Each case gets its own image of one pixel, which the conversion changes in place.
      QImage one(1, 1, QImage::Format_ARGB32);
      one.setPixel(0, 0, c.Pixel);
      model::ConvertBitmapColors(one, c.WhiteToTransparent, c.MakeOdd);
      QCOMPARE(one.pixel(0, 0), c.Result);
    }
    // A null image has no pixels to read; the conversion must return and leave it null.
    QImage empty;
    model::ConvertBitmapColors(empty, true, true);
    QVERIFY(empty.isNull());
  }

  void pictureDialog() {
    auto frame = presenter::NewPresenterFrame();
    presenter::InitWorksheet(*frame, 3, 2);
    model::TComponent* grid = frame->FindComponent("GridWorksheet");
    model::TComponent* image = frame->CreateComponent("TIntImage", *grid, "Picture");
    QImage old(4, 4, QImage::Format_ARGB32);
    // Opaque blue marks the component's own picture, so the cases below can tell whether a load
    // replaced it.
    old.fill(0xFF0000FFu);
    QByteArray oldPng;
    {
      QBuffer b(&oldPng);
      b.open(QIODevice::WriteOnly);
      old.save(&b, "PNG");
    }
    image->SetValue("Picture", oldPng);
    QTemporaryDir dir;
    QImage white(3, 2, QImage::Format_ARGB32);
    white.fill(0xFFFFFFFFu);
    // One pixel that is not white shows that the conversion leaves other colours alone.
    white.setPixel(1, 1, 0xFF102030u);
    const QString bmp = dir.filePath("white.bmp");
    QVERIFY(white.save(bmp, "BMP"));
    const QString broken = dir.filePath("broken.png");
    {
      QFile f(broken);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // The file starts with the PNG signature but has no valid content behind it, so it fails
      // while being decoded and not because of its name.
      f.write("\x89PNG\r\n\x1a\nnot really");
    }
    const struct {
      const char* File;
      int Answer;  // 0 Yes, 1 No
      bool Loaded;
      QRgb Corner;
    } cases[] = {{"white.bmp", 0, true, 0u},
                 {"white.bmp", 1, true, 0xFFFFFFFFu},
                 {"broken.png", 0, false, 0xFF0000FFu},
                 {"missing.png", 0, false, 0xFF0000FFu}};
    for (const auto& c : cases) {
      // A new prompt and dialog for each case keep the recorded questions and messages from adding
      // up.
      model::TRecordingPrompt prompt;
      prompt.Answer = c.Answer;
      inspector::TEditorImageForm d(inspector::dpPresenter, prompt, nullptr);
      d.LoadImage(image);
      QCOMPARE(d.LoadFile(dir.filePath(c.File)), c.Loaded);
      // After a failed load the dialog still holds the blue picture it took from the component.
      QCOMPARE(d.Picture.pixel(0, 0), c.Corner);
      if (c.Loaded) {
        QCOMPARE(prompt.Questions, QStringList{"Convert white to transparent?"});
        QCOMPARE(d.Picture.pixel(1, 1), 0xFF102030u);
        // Cancel leaves the component's picture as it was.
        d.reject();
        QCOMPARE(image->Value("Picture").toByteArray(), oldPng);
      } else {
        // A file that cannot be loaded gives one message, and the question about white is not
        // asked.
        QCOMPARE(prompt.Messages, QStringList{"Error loading file."});
        QVERIFY(prompt.Questions.isEmpty());
      }
    }
    model::TRecordingPrompt prompt;
    prompt.Answer = 0;
    inspector::TEditorImageForm d(inspector::dpPresenter, prompt, nullptr);
    d.LoadImage(image);
    QVERIFY(d.LoadFile(bmp));
    // Setting the old picture may have marked the frame modified, so the flag is cleared to show
    // that DoOK sets it.
    frame->SetModified(false);
    d.DoOK();
    // The component keeps encoded bytes. They are decoded and brought to ARGB32 so that
    // transparent pixels compare as plain 0.
    QImage stored = QImage::fromData(image->Value("Picture").toByteArray()).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(stored.size(), QSize(3, 2));
    QCOMPARE(stored.pixel(0, 0), 0u);
    QVERIFY(frame->Modified());
    d.show();
    Shoot(d, "presenter-dialog-picture");
  }
};

QTEST_MAIN(PresenterDialogsTest)
#include "PresenterDialogsTest.moc"
