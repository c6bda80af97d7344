/*
 * Checks the pictures and the action tables of the widgets library through Qt Test. The picture
 * tests render icons of the two lists into images and judge their pixels, or write them to PNG
 * sheets. The action tests build a table of rows into a main window, feed it state flags and read
 * back menus, visibility and enabled state; an icon bar then takes its buttons from such a table.
 * The light or dark picture set is a switch shared by the tests, and the ones that turn it dark
 * turn it back to light before they end.
 */
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest>

#include "zelq/widgets/Actions.h"
#include "zelq/widgets/Pictures.h"

using namespace zelq::widgets;

namespace {

// Counts pixels more than half opaque, so the faint edge pixels of smoothed strokes do not pass
// for a drawn icon. An empty image gives 0.
int OpaquePixels(const QImage& iImage) {
  int n = 0;
  for (int y = 0; y < iImage.height(); ++y)
    for (int x = 0; x < iImage.width(); ++x) n += qAlpha(iImage.pixel(x, y)) > 128;
  return n;
}

// The colour most of the image's opaque pixels have.
QColor MainColour(const QImage& iImage) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < iImage.height(); ++y)
    for (int x = 0; x < iImage.width(); ++x)
      if (qAlpha(iImage.pixel(x, y)) > 200) ++counts[iImage.pixel(x, y) | 0xFF000000u];
  // With no pixel above the alpha limit, best stays 0 and the result is plain black, whose
  // saturation of 0 fails the hue test below. On a tie the smaller RGB value wins, since the map
  // runs in ascending order and only a larger count replaces best.
  QRgb best = 0;
  int most = 0;
  for (auto [rgb, n] : counts)
    if (n > most) best = rgb, most = n;
  return QColor(best);
}

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

private slots:
  // Every index of both lists shows a drawn icon at the sizes menus, bars and trees ask for,
  // at 100 % and 200 %, light and dark.
  void everyPictureIsDrawn() {
    for (TPictureList list : {plStudioMenus, plPresenterMenus}) {
      const std::vector<int> indexes = PictureIndexes(list);
      QVERIFY(!indexes.empty());
      for (bool dark : {false, true}) {
        SetDarkPictures(dark);
        for (int index : indexes) {
          // The icon is fetched anew after the switch to dark or light, so each round judges the
          // set it names.
          const QIcon icon = Picture(list, index);
          const QString what = QString("%1 %2 %3").arg(int(list)).arg(index).arg(PictureName(list, index));
          QVERIFY2(!icon.isNull(), qPrintable(what));
          for (int size : {16, 22}) {
            const QImage image = icon.pixmap(size).toImage();
            // The width is checked because QIcon may hand out a pixmap smaller than asked for.
            QVERIFY2(image.width() == size && OpaquePixels(image) >= 6, qPrintable(what));
          }
          // At a device pixel ratio of 2 the 16 logical pixels have to come as 32 real ones.
          QCOMPARE(icon.pixmap(QSize(16, 16), 2.0).toImage().width(), 32);
        }
      }
      // Back to light, since the switch outlives this loop and later tests expect the light set.
      SetDarkPictures(false);
      QVERIFY(Picture(list, -1).isNull());
      QVERIFY(Picture(list, 100000).isNull());
    }
  }

  // A sheet of every picture with its index and icon, light and dark, for people to look at.
  void pictureSheets() {
    const QString dir = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/shell";
    QDir().mkpath(dir);
    for (TPictureList list : {plStudioMenus, plPresenterMenus}) {
      const std::vector<int> indexes = PictureIndexes(list);
      const int columns = 4, rowHeight = 28, width = 300;
      // Rounds up, so that a last column that is not full still gets its rows: 71 pictures give 74
      // / 4 = 18 rows.
      const int rows = int(indexes.size() + columns - 1) / columns;
      for (bool dark : {false, true}) {
        SetDarkPictures(dark);
        QImage sheet(columns * width, rows * rowHeight, QImage::Format_ARGB32);
        sheet.fill(dark ? QColor(45, 45, 48) : QColor(250, 250, 250));
        QPainter p(&sheet);
        p.setPen(dark ? Qt::white : Qt::black);
        for (std::size_t i = 0; i < indexes.size(); ++i) {
          // Fills column by column. The integer division has to come before the multiplication:
          // with 18 rows, picture 20 gets x = 20 / 18 * 300 = 300 and y = 20 % 18 * 28 = 56, the
          // third row of the second column.
          const int x = int(i) / rows * width, y = int(i) % rows * rowHeight;
          const QIcon icon = Picture(list, indexes[i]);
          // Both sizes are centred in the row of 28: (28 - 22) / 2 = 3 here and (28 - 16) / 2 = 6
          // for the small one.
          p.drawPixmap(x + 4, y + 3, icon.pixmap(22));
          p.drawPixmap(x + 30, y + 6, icon.pixmap(16));
          p.drawText(QRect(x + 52, y, width - 52, rowHeight), Qt::AlignVCenter,
                     QString::number(indexes[i]) + " " + PictureName(list, indexes[i]));
        }
        p.end();
        const QString name = QString(list == plStudioMenus ? "StudioMenus" : "PresenterMenus") + (dark ? "Dark" : "");
        QVERIFY(sheet.save(dir + "/" + name + ".png"));
      }
      SetDarkPictures(false);
    }
  }

  // The indexes the programs name: the database tree's node images, the kinds' images, the
  // filter buttons' images and the presenter's 71 pictures.
  void picturesTheProgramsName() {
    for (int index : {157, 72,  183, 182, 213, 134, 178, 212, 181, 130, 180, 44,  185, 186, 211, 205,
                      10,  203, 204, 201, 78,  207, 159, 210, 193, 155, 132, 202, 107, 206, 190, 191,
                      187, 197, 196, 188, 189, 199, 194, 192, 198, 263, 195, 244, 200, 209, 249})
      QVERIFY2(!PictureName(plStudioMenus, index).isEmpty(), qPrintable(QString::number(index)));
    for (int index = 0; index <= 70; ++index) QVERIFY(!PictureName(plPresenterMenus, index).isEmpty());
    // The menus' pictures of the studio take the presenter's indexes and icons.
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 18, 19, 22, 23, 24, 31, 34, 60, 61, 63, 64})
      QCOMPARE(PictureName(plStudioMenus, index), PictureName(plPresenterMenus, index));
  }

  // A tree's nodes show the picture of the index their model gives; none for -1 or no index.
  void nodesShowTheirPictures() {
    // Opens the protected initStyleOption to the test, so the icon the delegate chooses can be
    // read without painting a view.
    struct TProbe : TPictureDelegate {
      using TPictureDelegate::TPictureDelegate;
      QIcon IconOf(const QModelIndex& iIndex) const {
        QStyleOptionViewItem option;
        initStyleOption(&option, iIndex);
        return option.icon;
      }
    };
    const int role = Qt::UserRole + 2;
    QStandardItemModel model;
    for (int image : {157, 180, -1}) {
      auto* item = new QStandardItem("Node");
      item->setData(image, role);
      model.appendRow(item);
    }
    // This item has nothing under the role. An invalid QVariant read as a number gives 0, which is
    // itself the index of a picture, so the delegate has to tell a missing index from 0.
    model.appendRow(new QStandardItem("Plain"));
    TProbe probe(plStudioMenus, role, nullptr);
    // QIcon has no comparison, so the rendered images are compared.
    QCOMPARE(probe.IconOf(model.index(0, 0)).pixmap(16).toImage(), Picture(plStudioMenus, 157).pixmap(16).toImage());
    QCOMPARE(probe.IconOf(model.index(1, 0)).pixmap(16).toImage(), Picture(plStudioMenus, 180).pixmap(16).toImage());
    QVERIFY(probe.IconOf(model.index(2, 0)).isNull());
    QVERIFY(probe.IconOf(model.index(3, 0)).isNull());
  }

  // The colours of the colour pictures are their own: purple is no black, orange no yellow.
  void colourPicturesShowTheirColour() {
    struct TCase {
      int Index;
      // In degrees of the colour circle, 0 to 359.
      int Hue;  // about
    };
    const TCase cases[] = {{26, 353}, {27, 47}, {28, 150}, {29, 205}, {30, 300}, {38, 28}, {39, 300}, {40, 180}};
    for (const TCase& c : cases) {
      const QColor colour = MainColour(Picture(plPresenterMenus, c.Index).pixmap(22).toImage());
      const int hue = colour.hsvHue();
      // Hue is a circle, so the shorter way round counts: 5 against 353 differs by 348, which
      // makes a distance of 360 - 348 = 12.
      const int distance = std::min(std::abs(hue - c.Hue), 360 - std::abs(hue - c.Hue));
      // The saturation has to be tested too: a grey has the hue -1, which would lie only 6 from
      // 353 and pass as red.
      QVERIFY2(colour.hsvSaturation() > 80 && distance <= 25,
               qPrintable(QString("%1: %2 hue %3").arg(c.Index).arg(colour.name()).arg(hue)));
    }
    // Both pictures are expected near hue 300, so the loop above cannot tell them apart.
    QVERIFY(MainColour(Picture(plPresenterMenus, 30).pixmap(22).toImage()) !=
            MainColour(Picture(plPresenterMenus, 39).pixmap(22).toImage()));
    // The dark set draws the strokes light.
    const QColor light = MainColour(Picture(plPresenterMenus, 0).pixmap(22).toImage());
    SetDarkPictures(true);
    const QColor dark = MainColour(Picture(plPresenterMenus, 0).pixmap(22).toImage());
    SetDarkPictures(false);
    QVERIFY2(light.lightness() < 100 && dark.lightness() > 180, qPrintable(light.name() + " " + dark.name()));
  }

  // Menus, entries, separators and keys are built in row order; the rules decide visibility and
  // the enabled state from the state's flags.
  void rowsBuildMenusAndRulesDecide() {
    QMainWindow window;
    int news = 0;
    // The two flag masks near the end of a row are first the one for visible, then the one for
    // enabled. A mask of 0 asks for nothing, and a mask of several flags wants them all: with
    // sfLoggedOn alone, MenuEditPassword stays disabled. The fields go by position, so a row that
    // sets a late one must fill those before it.
    TActionTable table(plPresenterMenus, {
                                             {akMenu, "MenuFile", "", "File"},
                                             {akCommand,
                                              "MenuFileNew",
                                              "MenuFile",
                                              "New",
                                              "Ctrl+N",
                                              17,
                                              {},
                                              sfDesignMode,
                                              sfLoggedOn,
                                              [&news] { ++news; }},
                                             {akSeparator, "MenuFileLine", "MenuFile", {}, {}, -1, {}, 0, sfNever},
                                             {akMenu, "MenuLanguage", "MenuFile", "Language"},
                                             {akCheck, "MenuLanguageGerman", "MenuLanguage", "German"},
                                             {akMenu, "MenuEdit", "", "Edit", {}, -1, {}, sfDesignMode},
                                             {akCommand,
                                              "MenuEditPassword",
                                              "MenuEdit",
                                              "Change Password",
                                              {},
                                              64,
                                              "Password",
                                              0,
                                              sfLoggedOn | sfMayChangePassword},
                                             {akPopup, "PopupTabs"},
                                             {akCommand, "PopupTabsClose", "PopupTabs", "Close", {}, 19},
                                             {akKey, "KeyDelete", "", "Clear", "Delete", -1, {}, 0, sfDesignMode},
                                         });
    table.Build(window);
    const QList<QAction*> bar = window.menuBar()->actions();
    // Only the two menus without a parent reach the bar: MenuLanguage hangs below MenuFile, and
    // the popup and the key row stay out.
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->menu()->objectName(), QString("MenuFile"));
    QStringList fileEntries;
    for (QAction* a : table.Menu("MenuFile")->actions()) fileEntries << a->objectName();
    QCOMPARE(fileEntries, (QStringList{"MenuFileNew", "MenuFileLine", "MenuLanguage"}));
    QVERIFY(table.Action("MenuFileLine")->isSeparator());
    QVERIFY(table.Action("MenuLanguageGerman")->isCheckable());
    QCOMPARE(table.Action("MenuFileNew")->shortcut(), QKeySequence("Ctrl+N"));
    QVERIFY(!table.Action("MenuFileNew")->icon().isNull());
    QCOMPARE(table.Action("MenuFileNew")->toolTip(), QString("New (Ctrl+N)"));
    // A hint of its own replaces the caption, and without a shortcut nothing is put in brackets.
    QCOMPARE(table.Action("MenuEditPassword")->toolTip(), QString("Password"));
    QVERIFY(table.Menu("PopupTabs") && !window.menuBar()->actions().contains(table.Menu("PopupTabs")->menuAction()));
    // A key row sits in no menu, so its action must belong to the window itself, or Qt would not
    // deliver its shortcut.
    QVERIFY(window.actions().contains(table.Action("KeyDelete")));
    QCOMPARE(window.findChild<QAction*>("MenuFileNew"), table.Action("MenuFileNew"));

    struct TCase {
      TState State;
      const char* Name;
      // Enabled is the answer of the enabling rule alone; the loop combines it with Visible. The
      // second case expects true here, yet the hidden action must report disabled.
      bool Visible, Enabled;
    };
    const TCase cases[] = {
        {0, "MenuFileNew", false, false},
        {sfLoggedOn, "MenuFileNew", false, true},
        {sfLoggedOn | sfDesignMode | sfAdmin, "MenuFileNew", true, true},
        {sfDesignMode, "MenuFileNew", true, false},
        {sfDesignMode | sfLoggedOn, "MenuFileNew", true, true},
        {sfDesignMode | sfLoggedOn, "MenuFileLine", true, false},
        {0, "MenuEdit", false, true},
        {sfDesignMode, "MenuEdit", true, true},
        {sfLoggedOn, "MenuEditPassword", true, false},
        {sfLoggedOn | sfMayChangePassword, "MenuEditPassword", true, true},
        {0, "KeyDelete", true, false},
        {sfDesignMode, "KeyDelete", true, true},
    };
    for (const TCase& c : cases) {
      table.Update(c.State);
      QAction* a = table.Action(c.Name);
      // A hidden action is never enabled.
      QVERIFY2(a->isVisible() == c.Visible && a->isEnabled() == (c.Visible && c.Enabled),
               qPrintable(QString("%1 in %2").arg(c.Name).arg(c.State)));
    }
    // The last case left sfDesignMode alone, under which the entry is disabled, and triggering a
    // disabled action does nothing.
    table.Update(sfDesignMode | sfLoggedOn);
    table.Action("MenuFileNew")->trigger();
    QCOMPARE(news, 1);
  }

  // With kept gaps a hidden icon leaves its place empty; without, the bar closes up.
  void iconBarsKeepTheirGaps() {
    for (bool gaps : {true, false}) {
      QMainWindow window;
      std::vector<TActionRow> rows{{akMenu, "MenuFile", "", "File"}};
      std::vector<QString> names;
      for (int i = 0; i < 4; ++i) {
        rows.push_back({akCommand, "MenuFile" + QString::number(i), "MenuFile", "Entry", {}, i});
        names.push_back("MenuFile" + QString::number(i));
      }
      names.push_back("MenuNone");  // not a row: left out
      TActionTable table(plPresenterMenus, rows);
      table.Build(window);
      // The window is the parent and frees the bar.
      auto* bar = new TIconBar("ToolBarIcons", "Icons", 25, gaps, &window);
      bar->SetEntries(table, names);
      window.addToolBar(bar);
      // Widgets of an unshown window are never visible, so without this the check for the hidden
      // button would pass whatever the bar did.
      window.show();
      QCOMPARE(bar->Buttons().size(), std::size_t(4));
      QCOMPARE(bar->Buttons()[0]->objectName(), QString("IconFile0"));
      table.Action("MenuFile1")->setVisible(false);
      table.Action("MenuFile2")->setEnabled(false);
      // Runs the event loop while waiting, as the bar may follow the action with a delay.
      QTRY_VERIFY(!bar->Buttons()[1]->isVisible());
      QVERIFY(!bar->Buttons()[2]->isEnabled());
      QCOMPARE(bar->height(), gaps ? 25 : 27);
      const int last = bar->Buttons()[3]->mapTo(bar, QPoint()).x();
      const int first = bar->Buttons()[0]->mapTo(bar, QPoint()).x();
      // From the first to the fourth button there are three steps of 25, which is 75. When the bar
      // closes up over the hidden second button two steps remain, which is 50; the disabled third
      // one keeps its place either way.
      QCOMPARE(last - first, gaps ? 75 : 50);
      for (QToolButton* b : bar->Buttons()) QVERIFY(!b->icon().isNull());
    }
  }
};

QTEST_MAIN(ShellTest)
#include "ShellTest.moc"
