#pragma once
// The link window TDatabaseLinkForm: a new link's name, captions, source and destination table,
// derivation and the mapping of every source dimension and number field (matched to the
// destination when it is chosen); an existing link's name and captions only, its mapping shown.
// TDatabaseLinkFixedForm picks the one item a dimension field is fixed to. User-interface
// thread only.
#include <QDialog>

#include "zelq/studio/AdminFrame.h"
#include "zelq/studio/WinItemFilterForm.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

namespace zelq::studio {

class TDatabaseLinkForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseLinkForm(QWidget* iParent = nullptr);
  void LoadNewLink();
  void LoadEditLink(const QString& iLink);
  const std::vector<client::TLinkRow>& Rows() const { return FRows; }
  // The destination choices of a number row: "<None>", then the destination's number fields.
  const std::vector<std::string>& Numbers() const { return FNumbers; }
  // A row's destination as chosen in its cell (the raw value, "<Sum>" or a field name).
  void SetDestination(int iRow, const QString& iValue);
  // The fixed-item picker of a dimension row.
  void ChooseFixed(int iRow);

  void ButtonOKClick();
  void ButtonCancelClick() { reject(); }

  QLineEdit* EditLink;
  QList<QLineEdit*> EditCaptions;
  QComboBox *EditSource, *EditDestination;
  QCheckBox* EditDerivation;
  QTableWidget* GridFieldsView;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;

private:
  QString Section() const { return "Form\\DatabaseLinkForm"; }
  bool TableFields(const QString& iTable, std::vector<client::TLinkField>& oFields);
  void SourceChanged();
  void DestinationChanged();
  // The grid anew from the rows; cell editors in create mode only.
  void ShowRows();
  void ShowFixed(int iRow);
  bool FNew = false;
  QString FLink;
  std::vector<client::TLinkRow> FRows;
  std::vector<std::string> FNumbers;
};

class TDatabaseLinkFixedForm : public TWinPickerForm {
  Q_OBJECT
public:
  TDatabaseLinkFixedForm(const QString& iDimension, QWidget* iParent = nullptr);
  // The items of the dimension, iItem chosen; false when the listing failed.
  bool LoadItem(const QString& iDimension, const QString& iItem);
  QString Item() const { return FItem; }
  void ButtonOKClick() override;

private:
  QString FItem;
};

// The shown text of a mapping value: "<Adopt>", "<Sum>", "<Fixed>" and "<None>" translated
// inside their angle brackets, any other as it is.
QString LinkDestinationText(const QString& iValue);

// Installs "DatabaseLinkForm.LoadNewLink" and "DatabaseLinkForm.LoadEditLink".
void InstallLinkWindows();

}  // namespace zelq::studio
