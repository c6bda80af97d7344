/*
 * Builds a panel of filter buttons, one per calculation dimension, and carries their selections to
 * and from the settings store and filter files. Place creates the filters and appends them to
 * FFilters; the other methods walk that list in the same order. The filters belong to this object
 * and are deleted by Clear, while their buttons are children of the panel.
 */
#include "zelq/studio/CalculationButtons.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QWidget>

#include "zelq/client/IniStore.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/FilterFaces.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

namespace zelq::studio {

namespace {

// Gives an empty name when there is no connection. Loading and saving pass the same name, so
// selections are found again under the database they were stored for.
QString Database() {
  const client::TConnection* c = model::DataHost().Connection;
  return c ? QString::fromStdString(c->Database) : QString();
}

}  // namespace

TCalculationButtons::TCalculationButtons(QObject* iParent) : QObject(iParent), FFrame(NewStudioFrame()) {}

TCalculationButtons::~TCalculationButtons() { Clear(); }

void TCalculationButtons::Clear() {
  for (model::TItemsFilter* f : FFilters) delete f;
  FFilters.clear();
}

// Replaces the panel's buttons but does not empty FFilters: filters of an earlier call stay in the
// list until Clear, and numbering goes on after them, so three existing filters make the next one
// "Filter4".
void TCalculationButtons::Place(QWidget& ioPanel, const QStringList& iDimensions, const std::vector<bool>& iSingle) {
  ioPanel.hide();
  // Only direct children are listed, because deleting a child also deletes its own children; a
  // deep list would hold dangling pointers. The old layout has to go as well, since a widget takes
  // no second one.
  for (QWidget* face : ioPanel.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete face;
  delete ioPanel.layout();
  auto* grid = new QGridLayout(&ioPanel);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);
  const client::TButtonGrid shape = client::FilterButtonGrid(int(iDimensions.size()));
  for (int c = 0; c < shape.Columns; ++c) grid->setColumnStretch(c, 1);
  for (int r = 0; r < shape.Rows; ++r) grid->setRowStretch(r, 1);
  for (int i = 0; i < iDimensions.size(); ++i) {
    auto* filter = qobject_cast<model::TItemsFilter*>(
        FFrame->CreateComponent("TIntItemsFilter", *FFrame, "Filter" + QString::number(FFilters.size() + 1)));
    // A dimension whose filter can't be created is skipped, so FFilters may be shorter than
    // iDimensions, and AddLines counts in FFilters.
    if (!filter) continue;
    filter->SetValue("Reference", iDimensions[i]);
    filter->SetValue("Format", "ffNameCaption");
    filter->SetValue("Align", "alClient");
    // Dimensions beyond the end of iSingle allow several items: with iSingle {true} and two
    // dimensions, the first is single and the second multiple.
    filter->SetValue("MultiSelect", !(std::size_t(i) < iSingle.size() && iSingle[std::size_t(i)]));
    filter->UpdateText();
    QAbstractButton* face = filters::MakeFilterFace(*filter, &ioPanel);
    face->setObjectName("Filter" + iDimensions[i]);
    face->setMinimumHeight(40);
    // Six buttons to a row: i = 7 lands in row 1, column 1. A skipped dimension leaves its cell
    // empty.
    grid->addWidget(face, i / 6, i % 6);
    FFilters.push_back(filter);
  }
  ioPanel.show();
}

QStringList TCalculationButtons::Dimensions() const {
  QStringList names;
  for (const model::TItemsFilter* f : FFilters) names << f->Reference();
  return names;
}

// A filter with nothing selected still yields an entry, with empty Items. Only the name part of
// each selected line is passed on.
std::vector<client::TCalculationFilter> TCalculationButtons::Chosen() const {
  std::vector<client::TCalculationFilter> chosen;
  for (const model::TItemsFilter* f : FFilters) {
    client::TCalculationFilter c{f->Reference().toStdString(), {}};
    for (const QString& line : f->Lines()) c.Items.push_back(client::NameOfPair(line.toStdString()));
    chosen.push_back(std::move(c));
  }
  return chosen;
}

void TCalculationButtons::Reset() {
  for (model::TItemsFilter* f : FFilters) {
    f->TakeSelection({});
    f->UpdateText();
  }
}

void TCalculationButtons::AddLines(std::size_t iIndex, const QStringList& iLines) {
  if (iIndex >= FFilters.size() || iLines.isEmpty()) return;
  model::TItemsFilter* f = FFilters[iIndex];
  // TakeSelection gets the whole new selection, so the present lines are put in front of the added
  // ones; duplicates are not removed here.
  f->TakeSelection(f->Lines() + iLines);
  f->UpdateText();
}

void TCalculationButtons::LoadStore() {
  const model::TDataHost& host = model::DataHost();
  if (!host.LoadStore) return;
  const client::TIniStore store = host.LoadStore();
  for (model::TItemsFilter* f : FFilters) f->LoadRegistry(store, Database());
}

void TCalculationButtons::SaveStore() const {
  const model::TDataHost& host = model::DataHost();
  if (!host.LoadStore || !host.SaveStore || FFilters.empty()) return;
  // Reads the current store first and writes the filters into it, so that the other settings it
  // holds are handed back along with them.
  client::TIniStore store = host.LoadStore();
  for (const model::TItemsFilter* f : FFilters) f->SaveRegistry(store, Database());
  host.SaveStore(store);
}

bool TCalculationButtons::SaveFile(const QString& iFile) const {
  client::TIniStore file;
  for (const model::TItemsFilter* f : FFilters) {
    std::vector<std::string> lines;
    for (const QString& l : f->Lines()) lines.push_back(l.toStdString());
    client::WriteFilterFile(file, f->Reference().toStdString(), lines);
  }
  return file.SaveFile(iFile.toStdString());
}

bool TCalculationButtons::LoadFile(const QString& iFile) {
  client::TIniStore file;
  // An unreadable file leaves the present selection alone, because Reset comes only after this
  // test.
  if (!file.LoadFile(iFile.toStdString())) return false;
  Reset();
  for (std::size_t i = 0; i < FFilters.size(); ++i) {
    std::vector<std::string> lines;
    // A dimension the file does not mention stays empty after the Reset; the load still counts as
    // successful.
    if (!client::ReadFilterFile(file, FFilters[i]->Reference().toStdString(), lines)) continue;
    QStringList chosen;
    for (const std::string& l : lines) chosen << QString::fromStdString(l);
    AddLines(i, chosen);
  }
  return true;
}

}  // namespace zelq::studio
