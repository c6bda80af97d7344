// The filters' speed on the client side of a scripted reply (the reply's bytes read by the
// client's own reader, no socket), offscreen, each beside a floor of the same run:
//   items dialogs   the presenter's with 1,000 rows and the studio's with 5,000, filled and
//                   painted, and each Find keystroke's refill, beside a bare model (the shared
//                   result table model on a plain view) filled and painted from the same reply;
//   tree dialog     10,000 nodes filled, expanded and painted, beside the same floor; its OK with
//                   the covering rule at 10,000 and 20,000 nodes (linear: twice the nodes, twice
//                   the time);
//   twins           one confirmed change mirrored to 20 open worksheets of 50 filters each;
//   button text     of a selection of 10,000 items.
// Run on the release build:  QT_QPA_PLATFORM=offscreen zelq_bench_filters
#include <QApplication>
#include <QListView>
#include <QTableView>
#include <cstdio>

#include "BenchTiming.h"
#include "ReplyBuilder.h"
#include "zelq/client/ConnectionStream.h"
#include "zelq/data/ResultModels.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/presenter/DesktopFilterForms.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/WinItemsFilterForm.h"
#include "zelq/studio/WinTreeFilterForm.h"

using namespace zelq;
using bench::Best;
using client::test::TBytes;
using client::test::TReplyBuilder;

namespace {

// Answers every request with the bytes of one reply, read as the connection reads a reply.
class TReplyRunner : public client::IRequestRunner {
public:
  // Replaced before each measurement. The dialogs and controllers load through the one installed
  // runner, so this must be set before they do.
  TBytes Reply;
  // Each call opens a new stream at the first byte, so a reload parses the entire reply again.
  // Nothing in the request narrows the rows: a Find text gets the full list back. Success needs
  // both a clean read and a first output line of OK.
  bool Run(client::TCommand& ioCommand, bool) override {
    // The caption headers' SHOW DIMENSION gets a bare OK.
    const bool list = !ioCommand.Input().empty() && ioCommand.Input()[0] != "SHOW DIMENSION";
    client::TConnectionStream stream(list ? Reply : TReplyBuilder().Output({"OK"}).End().Bytes());
    std::vector<std::string> output, statistic;
    std::string error;
    return stream.Load(output, statistic, ioCommand.Table(), error) && !output.empty() && output[0] == "OK";
  }
};

// The declared field count must equal the name and type pairs that follow: Item, ten captions and
// Number make 12, Attributes the 13th. Each record then writes its values in that same order,
// since the stream has nothing else to tell columns apart.
TBytes ItemsReply(int iRows, bool iAttributes) {
  TReplyBuilder b;
  b.String("Fields").Integer(iAttributes ? 13 : 12).String("Item").String("String");
  for (int i = 1; i <= 10; ++i) b.String("Caption" + std::to_string(i)).String("String");
  b.String("Number").String("Integer");
  if (iAttributes) b.String("Attributes").String("String");
  b.String("Records").Integer(iRows);
  for (int r = 0; r < iRows; ++r) {
    // The multiplier scatters the names so that the rows don't arrive sorted: row 0 is Item100000,
    // row 1 Item107919, row 13 Item102956. It shares no factor with the modulus, so names stay
    // distinct up to 99,991 rows.
    b.String("Item" + std::to_string(100000 + r * 7919 % 99991)).String("Caption of " + std::to_string(r));
    for (int i = 2; i <= 10; ++i) b.String("");
    b.Integer(1000 + r);
    if (iAttributes) b.String("[Colour].[Red],[Size].[" + std::to_string(r % 5) + "]");
  }
  return b.Output({"OK"}).End().Bytes();
}

// A tree of iNodes: 10 sums at level 1, each with sums of 100 items below.
TBytes TreeReply(int iNodes) {
  // Level, Type, Name, ten captions and Attributes make the 14 fields, and each record below must
  // write 14 values.
  TReplyBuilder b;
  b.String("Fields").Integer(14).String("Level").String("Integer").String("Type").String("String");
  b.String("Name").String("String");
  for (int i = 1; i <= 10; ++i) b.String("Caption" + std::to_string(i)).String("String");
  b.String("Attributes").String("String");
  b.String("Records").Integer(iNodes);
  for (int r = 0; r < iNodes; ++r) {
    // The tree is given only by row order and level. Row 0 is a level 1 sum, row 1 a level 2 sum,
    // rows 2 to 101 its items, and row 102 the next level 2 sum. Where both tests hold, as at row
    // 10,000 of the larger tree, level 1 wins.
    const bool top = r % 1000 == 0, sum = top || r % 101 == 1;
    b.Integer(top ? 1 : sum ? 2 : 3).String(sum ? "Sum" : "Item").String("Node" + std::to_string(r));
    b.String("Caption " + std::to_string(r));
    for (int i = 2; i <= 10; ++i) b.String("");
    b.String("");
  }
  return b.Output({"OK"}).End().Bytes();
}

// The floor: the same reply read and shown by the plain result table model on a plain view.
double BareModel(const TBytes& iReply, QAbstractItemView& iView) {
  // Parsing the reply is part of each run, as it is in the dialogs' fill. grab() paints
  // synchronously, so no event loop is needed. The view outlives the model, which is local to the
  // run, and is therefore detached before the run ends.
  return Best(7, [&] {
    auto table = std::make_shared<client::TCommandTable>();
    client::TConnectionStream stream(iReply);
    std::vector<std::string> output, statistic;
    std::string error;
    stream.Load(output, statistic, *table, error);
    data::TCommandTableModel model;
    model.SetTable(table);
    iView.setModel(&model);
    iView.grab();
    iView.setModel(nullptr);
  });
}

// Only the limit decides on OVER; the ratio is for reading. A floor of 0 means there is none and
// prints a ratio of 0.00 instead of dividing by it.
void Row(const char* iWhat, double iMs, double iFloor, double iLimit) {
  std::printf("%-58s %9.2f ms  floor %8.2f ms  ratio %5.2f   limit %6.1f ms %s\n", iWhat, iMs, iFloor,
              iFloor > 0 ? iMs / iFloor : 0.0, iLimit, iMs <= iLimit ? "" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Keeps number and date texts independent of the machine's regional settings.
  QLocale::setDefault(QLocale::c());
  client::TConnection connection;
  connection.UID = "U";
  model::TRecordingPrompt prompt;
  TReplyRunner runner;
  model::InstallDataServices(connection, runner, &prompt);
  std::printf("%-58s %12s %15s %11s %15s\n", "", "time", "", "", "");

  // ---- items dialogs ----
  for (bool studio : {false, true}) {
    const int rows = studio ? 5000 : 1000;
    runner.Reply = ItemsReply(rows, studio);
    auto frame = studio ? studio::NewStudioFrame() : presenter::NewPresenterFrame();
    auto* filter = qobject_cast<model::TItemsFilter*>(frame->CreateComponent("TIntItemsFilter", *frame, "Items"));
    filter->SetValue("Reference", "Region");
    filter->TakeSelection({"Item100007=", "Item100014="});
    double floor;
    if (studio) {
      QTableView view;
      view.resize(560, 420);
      view.show();
      floor = BareModel(runner.Reply, view);
    } else {
      QListView view;
      // Lets the list view take one size for all rows instead of measuring each, which keeps the
      // floor low.
      view.setUniformItemSizes(true);
      view.resize(272, 330);
      view.show();
      floor = BareModel(runner.Reply, view);
    }
    double fill, find;
    if (studio) {
      // Construction, load, first paint and destruction all fall inside the run, so this is the
      // cost of opening the dialog anew.
      fill = Best(7, [&] {
        studio::TWinItemsFilterForm dialog(*filter);
        // The dialog lives on the stack; with delete-on-close set, closing it would delete an
        // object that was not allocated with new.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.LoadFilter(nullptr);
        dialog.show();
        dialog.grab();
      });
      // A second dialog, opened outside the timing, so that the runs below measure the refill
      // alone.
      studio::TWinItemsFilterForm dialog(*filter);
      dialog.setAttribute(Qt::WA_DeleteOnClose, false);
      dialog.LoadFilter(nullptr);
      dialog.show();
      find = Best(7, [&] {
        dialog.Reload();
        dialog.grab();
      });
    } else {
      fill = Best(7, [&] {
        presenter::TDesktopItemsFilterForm dialog(*filter);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.LoadFilter(nullptr);
        dialog.show();
        dialog.grab();
      });
      presenter::TDesktopItemsFilterForm dialog(*filter);
      dialog.setAttribute(Qt::WA_DeleteOnClose, false);
      dialog.LoadFilter(nullptr);
      dialog.show();
      int keystroke = 0;
      find = Best(7, [&] {
        // The text alternates, "a" on odd runs and "ab" on even ones, because setting an unchanged
        // text would signal no change and the run would time no refill.
        dialog.EditFind->setText(QString(++keystroke % 2 ? "a" : "ab"));
        dialog.grab();
      });
    }
    const char* who = studio ? "studio items dialog, 5,000 rows: filled and painted"
                             : "presenter items dialog, 1,000 rows: filled and painted";
    Row(who, fill, floor, studio ? 200 : 50);
    Row(studio ? "  ... a Find keystroke's refill" : "  ... a Find keystroke's refill", find, floor, studio ? 200 : 50);
  }

  // ---- tree dialogs ----
  {
    runner.Reply = TreeReply(10000);
    auto frame = studio::NewStudioFrame();
    auto* filter = qobject_cast<model::TTreeFilter*>(frame->CreateComponent("TIntTreeFilter", *frame, "Tree"));
    filter->SetValue("Reference", "Region=Areas");
    QTableView floorView;
    floorView.resize(480, 440);
    floorView.show();
    const double floor = BareModel(runner.Reply, floorView);
    const double fill = Best(5, [&] {
      studio::TWinTreeFilterForm dialog(*filter);
      dialog.setAttribute(Qt::WA_DeleteOnClose, false);
      dialog.LoadFilter(nullptr);
      dialog.show();
      dialog.grab();
    });
    Row("studio tree dialog, 10,000 nodes: filled, expanded, painted", fill, floor, 300);
    // The presenter's dialog gets a filter from a presenter frame of its own; the studio's filter
    // above is used again for the OK measurement.
    auto pframe = presenter::NewPresenterFrame();
    auto* pfilter = qobject_cast<model::TTreeFilter*>(pframe->CreateComponent("TIntTreeFilter", *pframe, "Tree"));
    pfilter->SetValue("Reference", "Region=Areas");
    const double pfill = Best(5, [&] {
      presenter::TDesktopTreeFilterForm dialog(*pfilter);
      dialog.setAttribute(Qt::WA_DeleteOnClose, false);
      dialog.LoadFilter(nullptr);
      dialog.show();
      dialog.grab();
    });
    Row("presenter tree dialog, 10,000 nodes: filled and painted", pfill, floor, 300);
    // OK: every other row ticked, the covering rule over all of them.
    double ok[2];
    for (int i = 0; i < 2; ++i) {
      // The reply is swapped before the new controller loads, so its row count follows the size
      // being measured.
      runner.Reply = TreeReply(i == 0 ? 10000 : 20000);
      filters::TTreeFilterController controller(*filter);
      controller.Load();
      // Ticking stays outside the timing. Confirm then runs nine times over the same ticks, each
      // time into an empty list.
      for (int r = 0; r < controller.RowCount(); r += 2) controller.SetChecked(r, true);
      ok[i] = Best(9, [&] {
        QStringList lines;
        controller.Confirm(lines);
      });
    }
    Row("tree dialog's OK (covering), 10,000 nodes", ok[0], 0, 20);
    // The 10,000 node time serves as the floor here, so the printed ratio is the growth itself:
    // about 2 when linear, well above it when not.
    Row("tree dialog's OK (covering), 20,000 nodes (floor: 10,000)", ok[1], ok[0], 40);
  }

  // ---- twins ----
  for (bool studio : {true, false}) {
    // The frames are owned here, while the list of first filters holds plain pointers that are
    // valid only as long as the sheets are.
    std::vector<std::unique_ptr<model::TFrame>> sheets;
    std::vector<model::TFilterComponent*> first;
    for (int s = 0; s < 20; ++s) {
      sheets.push_back(studio ? studio::NewStudioFrame() : presenter::NewPresenterFrame());
      for (int f = 0; f < 50; ++f) {
        // Two letters keep the 50 names unique within a sheet: f = 0 gives FilterAA, 25 FilterZA,
        // 26 FilterAB and 49 FilterXB. The names and references are the same on every sheet.
        auto* filter = qobject_cast<model::TFilterComponent*>(sheets.back()->CreateComponent(
            "TIntItemsFilter", *sheets.back(), "Filter" + QString(QChar('A' + f % 26)) + QString(QChar('A' + f / 26))));
        filter->SetValue("Reference", "Dimension" + QString::number(f));
        if (f == 0) first.push_back(filter);
      }
    }
    // The second function reads the sheets by reference, so these targets must be cleared before
    // the sheets go out of scope.
    model::SetMessengerTargets({[] { return static_cast<QObject*>(nullptr); },
                                [&] {
                                  std::vector<QObject*> list;
                                  for (auto& s : sheets) list.push_back(s.get());
                                  return list;
                                },
                                !studio});
    int n = 0;
    // The counter makes each run select a new item, so no run sets the selection that is already
    // there.
    const double mirror = Best(9, [&] { first[0]->SetItems(QStringList{"Item" + QString::number(++n) + "="}); });
    // Compares the last sheet with the first, so a time measured without any mirroring doesn't
    // pass unnoticed.
    if (first[19]->Lines() != first[0]->Lines()) std::printf("the twins did not follow\n");
    model::SetMessengerTargets({});
    Row(studio ? "studio: a change mirrored to 20 worksheets of 50 filters" : "presenter: the same", mirror, 0, 20);
  }

  // ---- the button text ----
  {
    auto frame = presenter::NewPresenterFrame();
    auto* filter = qobject_cast<model::TItemsFilter*>(frame->CreateComponent("TIntItemsFilter", *frame, "Days"));
    filter->SetValue("Reference", "Day");
    filter->SetValue("Day", true);
    QStringList days;
    // Consecutive days from 2000-01-01=1.1.2000 to 2027-05-18=18.5.2027, the date before the
    // equals sign and its caption after it.
    for (int i = 0; i < 10000; ++i) {
      const QDate d = QDate(2000, 1, 1).addDays(i);
      days << d.toString("yyyy-MM-dd") + "=" + d.toString("d.M.yyyy");
    }
    filter->TakeSelection(days);
    const double text = Best(9, [&] { filter->UpdateText(); });
    Row("button text of 10,000 selected days (one run of days)", text, 0, 5);
    // Taking out 2013-09-09 splits the run into 5,000 days before the gap and 4,999 after it.
    days.removeAt(5000);
    filter->TakeSelection(days);
    const double listed = Best(9, [&] { filter->UpdateText(); });
    Row("button text of 9,999 selected days with a gap (listed)", listed, 0, 5);
  }
  // Emptied while the connection, prompt and runner are still alive; they are locals of main and
  // go right after this.
  model::DataHost() = {};
  return 0;
}
