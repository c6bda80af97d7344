/*
 * Gives the data tools shared helpers for filters, record deletion, cell numbers and record grids.
 * FilterItems turns filter widgets into plain data, from which DeleteFilteredRecords builds its
 * request after asking the user; RecordsStatistic then finds the count to report. CellNumber and
 * CellNumberText translate between cell text and doubles in the user's locale. The functions keep
 * no state between calls.
 */
#include "zelq/studio/DataFilters.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "zelq/client/ConsoleLines.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Language.h"
#include "zelq/studio/RecordsTools.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/grid/BandedView.h"

namespace zelq::studio {

// Null entries are dropped, so positions in the result can differ from those in iFilters. A filter
// without lines stays in, with an empty item list.
std::vector<client::TPreviewFilter> FilterItems(const std::vector<model::TItemsFilter*>& iFilters) {
  std::vector<client::TPreviewFilter> filters;
  for (const model::TItemsFilter* f : iFilters) {
    if (!f) continue;
    client::TPreviewFilter item{f->Reference().toStdString(), {}};
    for (const QString& line : f->Lines()) item.Items.emplace_back(client::ItemName(line.trimmed().toStdString()));
    filters.push_back(std::move(item));
  }
  return filters;
}

QStringList FilterPrintLines(const std::vector<model::TItemsFilter*>& iFilters) {
  QStringList lines;
  for (auto it = iFilters.rbegin(); it != iFilters.rend(); ++it) {
    QString text;
    if (*it && (*it)->ItemsText(true, text)) lines << text;
  }
  return lines;
}

// rfind at position 0 tests for the prefix, whose eight characters are cut off: Records=42 gives
// 42. The first such line counts; without one the result is empty.
QString RecordsStatistic(const client::TCommand& iCommand) {
  for (const std::string& line : iCommand.Statistic())
    if (line.rfind("Records=", 0) == 0) return QString::fromStdString(line.substr(8));
  return {};
}

// The box deletes itself on closing, so nothing may use it after that. iExec, when given, runs the
// box in place of exec and has to see that it gets closed.
void ShowCommandLines(QWidget& iParent, const client::TLines& iLines, const std::function<int(QDialog&)>& iExec) {
  QStringList text;
  for (const std::string& line : iLines) text << QString::fromStdString(line);
  auto* box = new QDialog(&iParent);
  box->setObjectName("WinMessageForm");
  box->setWindowTitle(model::LnStr("Show Command"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->resize(520, 260);
  auto* memo = new QPlainTextEdit(text.join("\n"));
  memo->setObjectName("MemoText");
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* copy = new QPushButton(model::LnStr("Copy"));
  copy->setObjectName("ButtonCopy");
  copy->setIcon(widgets::CommandPicture("ButtonCopy"));
  auto* ok = new QPushButton(model::LnStr("OK"));
  ok->setObjectName("ButtonOK");
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy);
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(memo, 1);
  layout->addLayout(buttons);
  QObject::connect(copy, &QPushButton::clicked, box,
                   [memo] { QGuiApplication::clipboard()->setText(memo->toPlainText()); });
  QObject::connect(ok, &QPushButton::clicked, box, &QDialog::accept);
  if (iExec)
    iExec(*box);
  else
    box->exec();
}

// False covers a missing host part, a declined question and a failed request; 0 is the answer that
// goes ahead.
bool DeleteFilteredRecords(const TToolHost& iHost, const QString& iTable,
                           const std::vector<model::TItemsFilter*>& iFilters) {
  if (!iHost.Prompt || !iHost.Runner || !iHost.Connection) return false;
  const std::vector<client::TPreviewFilter> filters = FilterItems(iFilters);
  // Without any choice the request empties the table: the question says so.
  const bool all = client::PreviewFilterLines(filters).empty();
  const QString question =
      all ? model::LnFormat("Delete all records of table \"%S\"?", {iTable}) : model::LnStr("Delete records?");
  if (iHost.Prompt->Ask(question, false) != 0) return false;
  client::TCommand command(*iHost.Connection, true);
  command.Input() = client::PreviewDeleteRecords(iTable.toStdString(), filters);
  if (!iHost.Runner->Run(command, true)) return false;
  iHost.Prompt->ShowMessage(model::LnStr("Records") + ": " + RecordsStatistic(command));
  return true;
}

// Unreadable, infinite and NaN text gives 0, which a caller cannot tell from a typed 0. The user's
// locale is tried first: under a German one 1.500 is 1500.
double CellNumber(const QString& iText) {
  const QString text = iText.trimmed();
  bool ok = false;
  double d = QLocale().toDouble(text, &ok);
  if (!ok) d = text.toDouble(&ok);
  return ok && std::isfinite(d) ? d : 0;
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, in the locale's
// notation that CellNumber tries first.
QString CellNumberText(double iValue) { return QLocale().toString(iValue, 'g', 15); }

// iNone stands for a cell without a combo box. A box with no current entry gives 0 instead, as an
// invalid QVariant converts to 0.
int CellChoice(const QTableWidget& iGrid, int iRow, int iColumn, int iNone) {
  auto* list = qobject_cast<QComboBox*>(iGrid.cellWidget(iRow, iColumn));
  return list ? list->currentData().toInt() : iNone;
}

bool SetCellChoice(QTableWidget& iGrid, int iRow, int iColumn, int iData) {
  auto* list = qobject_cast<QComboBox*>(iGrid.cellWidget(iRow, iColumn));
  if (!list) return false;
  // A choice made here is no user's: the list's own signal stays quiet.
  const QSignalBlocker quiet(list);
  // findData gives -1 for an unknown value, which max turns into the first entry; the result is
  // still true.
  list->setCurrentIndex(std::max(0, list->findData(iData)));
  return true;
}

void SumNumberColumns(widgets::TBandedView& ioView, const QString& iPlaces) {
  const QString format = QString::fromStdString(client::DecimalPlacesFormat(iPlaces.toStdString()));
  ioView.BeginUpdate();
  std::vector<widgets::TBandedSummary> footer, group;
  for (int c = 0; c < ioView.ColumnCount(); ++c) {
    if (ioView.Column(c).Kind != data::vkNumber) continue;
    // The pattern is captured by value, because the column keeps this function after the call has
    // returned.
    ioView.Column(c).Format = [format](double d) { return widgets::FormatPattern(format, d); };
    widgets::TBandedSummary s;
    s.Kind = data::skSum;
    s.Column = c;
    s.Format = format;
    footer.push_back(s);
    // The footer already holds its own copy of s, so this change reaches the group summary alone.
    s.Position = widgets::spGroup;
    group.push_back(s);
  }
  ioView.SetFooterSummaries(std::move(footer));
  ioView.SetGroupSummaries(std::move(group));
  ioView.Refresh();
  ioView.EndUpdate();
}

QToolButton* RecordsEditButton(TRecordsTools& iRecords, QToolBar& iBar, QMenu* iMenu) {
  auto* button = new QToolButton(&iBar);
  button->setObjectName("MenuEdit");
  button->setText(model::LnStr("Edit"));
  button->setAccessibleName(model::LnStr("Edit"));
  // setMenu does not take the menu over, so its owner has to keep it alive as long as the button.
  button->setMenu(iMenu);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setIcon(widgets::CommandPicture("MenuEditCopy"));
  // The button goes in front of the View button, found by comparing the widget behind each action;
  // without a match it goes to the end of the bar.
  QAction* view = nullptr;
  for (QAction* a : iBar.actions())
    if (iBar.widgetForAction(a) == iRecords.MenuView) view = a;
  if (view)
    iBar.insertWidget(view, button);
  else
    iBar.addWidget(button);
  return button;
}

}  // namespace zelq::studio
