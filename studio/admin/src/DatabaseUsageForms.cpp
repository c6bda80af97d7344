#include "zelq/studio/DatabaseUsageForms.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// The name column captioned "Item" whatever it names, the captions (the first shown), then
// iMore, then "Tables"; nothing editable.
std::vector<TAdminColumn> UsageColumns(const QString& iField, std::vector<TAdminColumn> iMore) {
  std::vector<TAdminColumn> columns = NameAndCaptions(iField, "Item", false);
  columns[1].Hidden = false;
  columns.insert(columns.end(), iMore.begin(), iMore.end());
  columns.push_back({"Tables", "Tables"});
  return columns;
}

std::vector<std::string> Names(const QStringList& iNames) {
  std::vector<std::string> names;
  for (const QString& n : iNames) names.push_back(n.toStdString());
  return names;
}

}  // namespace

TDatabaseUsageForm::TDatabaseUsageForm(const QString& iName, const QString& iGrid, std::vector<TAdminColumn> iColumns,
                                       QWidget* iParent)
    : QDialog(iParent) {
  QVBoxLayout* layout = AdminWindow(*this, iName, "Tables", {640, 420}, true);
  BarItems = AdminBar("BarItems", "Items", this);
  MenuExport = AdminAction(*this, "MenuExport", "Export", BarItems);
  layout->addWidget(BarItems);
  FGrid = new TAdminGrid(iGrid, std::move(iColumns), this);
  layout->addWidget(FGrid->View(), 1);
  auto* status = Named(new QWidget(this), "StatusBar");
  ButtonClose = filters::NamedButton("ButtonClose", "Close", status);
  ButtonClose->setAutoDefault(false);
  status->setLayout(filters::ButtonRow({ButtonClose}));
  layout->addWidget(status);
  connect(MenuExport, &QAction::triggered, this, &TDatabaseUsageForm::MenuExportClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TDatabaseUsageForm::ButtonCloseClick);
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  filters::LoadColumns(*FGrid->View()->Records()->header(), Section() + "\\" + iGrid, 1);
}

void TDatabaseUsageForm::Load(const client::TLines& iRequest) { FGrid->Load(iRequest, {}, this); }

void TDatabaseUsageForm::MenuExportClick() {
  widgets::TBandedView* view = FGrid->View();
  widgets::ExportWithSaveDialog(
      this, data::ExportKinds(data::erGrid), FProposal,
      [view](const QString& iFile) { return data::ExportRows(widgets::TBandedExportSource(*view), iFile); },
      [](const QString& iText) { model::ShowDataMessage(iText); });
}

void TDatabaseUsageForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  filters::SaveColumns(*FGrid->View()->Records()->header(), Section() + "\\" + FGrid->View()->objectName());
  QDialog::done(iResult);
}

TDatabaseDimensionTablesForm::TDatabaseDimensionTablesForm(QWidget* iParent)
    : TDatabaseUsageForm("DatabaseDimensionTablesForm", "GridDimensionsView", UsageColumns("Dimension", {}), iParent) {}

void TDatabaseDimensionTablesForm::LoadDimensions(const QStringList& iDimensions) {
  Load(client::DimensionTablesRequest(Names(iDimensions)));
}

TDatabaseItemTablesForm::TDatabaseItemTablesForm(QWidget* iParent)
    : TDatabaseUsageForm("DatabaseItemTablesForm", "GridItemsView",
                         UsageColumns("Item", {{"Attributes", "Attributes", ctAttributes, false, true}}), iParent) {}

void TDatabaseItemTablesForm::LoadItems(const QString& iDimension, const QStringList& iItems) {
  setWindowTitle(LnStr("Tables") + ": " + iDimension);
  FProposal = iDimension;
  Load(client::ItemTablesRequest(iDimension.toStdString(), Names(iItems)));
}

void InstallUsageWindows() {
  SetOpener("DatabaseDimensionTablesForm.LoadDimensions", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TDatabaseDimensionTablesForm> window = new TDatabaseDimensionTablesForm(iParent);
    window->LoadDimensions(iNames);
    return window && window->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseItemTablesForm.LoadItems", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2) return false;
    QPointer<TDatabaseItemTablesForm> window = new TDatabaseItemTablesForm(iParent);
    window->LoadItems(iNames.front(), iNames.mid(1));
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
