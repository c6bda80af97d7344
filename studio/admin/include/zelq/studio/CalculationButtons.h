#pragma once
// The items filter buttons of the calculation run dialog and the step filters editor: one studio
// items filter a dimension, held by a worksheet of the window's own (so its button and dialog
// are the worksheets' ones), laid out on a panel in rows of six equal cells. Their selections
// as request filters, emptied, kept per database in the settings store, or written to and read
// from a ".filter" file. User-interface thread only.
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

#include "zelq/client/CalculationLines.h"

class QWidget;

namespace zelq::model {
class TFrame;
class TItemsFilter;
}  // namespace zelq::model

namespace zelq::studio {

class TCalculationButtons : public QObject {
  Q_OBJECT
public:
  explicit TCalculationButtons(QObject* iParent = nullptr);
  ~TCalculationButtons() override;
  // Every button freed.
  void Clear();
  // The panel (its old buttons gone) laid out for the dimensions, a button each in order,
  // appended to the buttons; a dimension of iSingle (by index) allows one item only.
  void Place(QWidget& ioPanel, const QStringList& iDimensions, const std::vector<bool>& iSingle = {});
  const std::vector<model::TItemsFilter*>& Filters() const { return FFilters; }
  QStringList Dimensions() const;
  // The selection's item names by button, in its order.
  std::vector<client::TCalculationFilter> Chosen() const;
  // Every selection emptied.
  void Reset();
  // The lines added to the selection of the button at iIndex, its text shown anew.
  void AddLines(std::size_t iIndex, const QStringList& iLines);
  // The selections of the settings store ("Filters\<database>", a value a dimension), shared
  // with the data windows; an empty one removes the value.
  void LoadStore();
  void SaveStore() const;
  // The ".filter" file: every selection written; or every button emptied and given its section.
  bool SaveFile(const QString& iFile) const;
  bool LoadFile(const QString& iFile);

private:
  std::unique_ptr<model::TFrame> FFrame;
  std::vector<model::TItemsFilter*> FFilters;
};

}  // namespace zelq::studio
