#pragma once
// A dataset whose records the designer edits in place (the memory table): the preview adds,
// deletes and changes its records through this interface, found with qobject_cast. Datasets
// read from elsewhere (queries, joins) do not offer it and stay read-only. User-interface thread
// only.
#include <QString>
#include <QtPlugin>

namespace zelq::studio {

class IEditableDataset {
public:
  virtual ~IEditableDataset() = default;
  // An empty record after the last; false while the dataset is closed.
  virtual bool InsertRecord() = 0;
  virtual bool DeleteRecord(int iRecord) = 0;
  // A cell from the text typed for it, read in the field's kind (an empty text: no value);
  // false, the cell unchanged, with the reason in oError.
  virtual bool SetRecordText(int iRecord, int iField, const QString& iText, QString& oError) = 0;
};

}  // namespace zelq::studio

Q_DECLARE_INTERFACE(zelq::studio::IEditableDataset, "zelq.studio.IEditableDataset")
