#include "zelq/studio/DatabaseDimensionForm.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/client/FilterLines.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

const QString kSection = "Form\\DatabaseDimensionForm";
enum TTextColumn { tcName, tcCaption, tcText, tcCount };

// The caption texts' cells take no name key either.
class TTextDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem& iOption,
                        const QModelIndex& iIndex) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(iParent, iOption, iIndex);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) NameKeys(*edit);
    return editor;
  }
};

}  // namespace

TDatabaseDimensionForm::TDatabaseDimensionForm(QWidget* iParent)
    : TAdminDialog("DatabaseDimensionForm", "Dimension", iParent) {
  // No Enter or Escape of the frame; OK sends at once; a window that may grow.
  FKeys = false;
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMaximizeButtonHint);
  layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  setMinimumSize(552, 400);
  resize(552, 600);
  EditDimension = AddEdit("EditDimension", "Dimension");
  for (int i = 1; i <= client::kCaptionCount; ++i)
    EditCaptions << AddEdit("EditCaption" + QString::number(i), "Caption " + QString::number(i));

  PageControl = Named(new QTabWidget(this), "PageControl");
  auto* attributes = Named(new QWidget(PageControl), "TabAttributes", "Standard Attributes");
  auto* attributesLayout = new QVBoxLayout(attributes);
  attributesLayout->setContentsMargins(0, 0, 0, 0);
  attributesLayout->setSpacing(0);
  auto* bar = AdminBar("BarStrings", "Strings", attributes);
  attributesLayout->addWidget(bar);
  MemoAttributes = Named(new TAdminMemo(true, attributes), "MemoAttributes", "Standard Attributes");
  MemoMenu(*bar, *MemoAttributes, "MenuAttributes");
  attributesLayout->addWidget(MemoAttributes, 1);
  PageControl->addTab(attributes, LnStr("Standard Attributes"));
  auto* texts = Named(new QWidget(PageControl), "TabTexts", "Item Caption");
  auto* textsLayout = new QVBoxLayout(texts);
  textsLayout->setContentsMargins(0, 0, 0, 0);
  GridTextsView = Named(new QTableWidget(0, tcCount, texts), "GridTextsView", "Item Caption");
  GridTextsView->setHorizontalHeaderLabels({LnStr("Name"), LnStr("Caption"), LnStr("Text")});
  GridTextsView->setColumnHidden(tcName, true);
  GridTextsView->horizontalHeader()->setStretchLastSection(true);
  GridTextsView->horizontalHeader()->setSectionsClickable(false);
  GridTextsView->setColumnWidth(tcCaption, 160);
  GridTextsView->setItemDelegateForColumn(tcText, new TTextDelegate(GridTextsView));
  GridTextsView->setSelectionMode(QAbstractItemView::SingleSelection);
  textsLayout->addWidget(GridTextsView);
  PageControl->addTab(texts, LnStr("Item Caption"));
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, PageControl, 1);
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, kSection, true);
  const int page = filters::ReadSetting(kSection, "Page", 0);
  if (page >= 0 && page < PageControl->count()) PageControl->setCurrentIndex(page);
  MemoAttributes->clear();
}

void TDatabaseDimensionForm::FillTexts(const QStringList& iTexts) {
  GridTextsView->setRowCount(0);
  GridTextsView->setRowCount(client::kCaptionCount);
  for (int n = 1; n <= client::kCaptionCount; ++n) {
    auto fixed = [](const QString& iText) {
      auto* item = new QTableWidgetItem(iText);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      return item;
    };
    GridTextsView->setItem(n - 1, tcName, fixed("CAPTIONTEXT" + QString::number(n)));
    GridTextsView->setItem(n - 1, tcCaption, fixed(LnStr("Caption") + " " + QString::number(n)));
    GridTextsView->setItem(n - 1, tcText, new QTableWidgetItem(iTexts.value(n - 1)));
  }
}

void TDatabaseDimensionForm::LoadNewDimension(const QString& iDimension) {
  FNew = true;
  FDimension.clear();
  setWindowTitle(LnStr("New Dimension"));
  EditDimension->setText(iDimension);
  FillTexts({});
}

void TDatabaseDimensionForm::LoadEditDimension(const QString& iDimension) {
  FDimension = iDimension;
  FNew = false;
  setWindowTitle(LnStr("Edit Dimension"));
  client::TCommand command = model::DataCommand();
  command.Input() = client::RecordRequest(client::AdminKind(client::akDimension), {}, iDimension.toStdString());
  QPointer<TDatabaseDimensionForm> self(this);
  const bool ok = model::RunDataRequest(command, true, this);
  if (!self || model::Dropped(command)) return;
  const client::TCommandTable& t = command.Table();
  std::vector<int> fields;
  bool complete = ok && t.RecordCount() == 1;
  for (const std::string& f : [] {
         std::vector<std::string> names{"Dimension"};
         for (int i = 1; i <= client::kCaptionCount; ++i) names.push_back("Caption" + std::to_string(i));
         for (int i = 1; i <= client::kCaptionCount; ++i) names.push_back("CaptionText" + std::to_string(i));
         names.push_back("StandardAttributes");
         return names;
       }()) {
    int index = -1;
    complete = complete && t.FindIndex(f, index);
    fields.push_back(index);
  }
  if (!complete) {
    NotLoaded(*ButtonOK);
    return;
  }
  auto text = [&t, &fields](std::size_t i) { return QString::fromStdString(t.Value(0, fields[i]).AsString()); };
  EditDimension->setText(text(0));
  for (int i = 0; i < client::kCaptionCount; ++i) EditCaptions[i]->setText(text(static_cast<std::size_t>(i) + 1));
  QStringList texts;
  for (int i = 0; i < client::kCaptionCount; ++i)
    texts << text(static_cast<std::size_t>(i) + 1 + client::kCaptionCount);
  FillTexts(texts);
  MemoAttributes->setPlainText(
      QString::fromStdString(client::BracketListToLines(t.Value(0, fields.back()).AsString())));
}

client::TLines TDatabaseDimensionForm::Request() {
  client::TDimensionTexts texts;
  texts.Name = EditDimension->text().toStdString();
  for (QLineEdit* e : EditCaptions) texts.Captions.push_back(e->text().toStdString());
  for (int r = 0; r < GridTextsView->rowCount(); ++r) {
    const QTableWidgetItem* item = GridTextsView->item(r, tcText);
    texts.CaptionTexts.push_back(item ? WithoutNameKeys(item->text()).toStdString() : std::string());
  }
  texts.Attributes = MemoAttributes->toPlainText().toStdString();
  return client::DimensionRequest(FNew, FDimension.toStdString(), texts);
}

void TDatabaseDimensionForm::done(int iResult) {
  filters::SavePlace(*this, kSection);
  filters::WriteSetting(kSection, "Page", PageControl->currentIndex());
  TAdminDialog::done(iResult);
}

void InstallDimensionWindows() {
  SetOpener("DatabaseDimensionForm.LoadNewDimension", [](const QStringList& iNames, QWidget* iParent) {
    auto* form = new TDatabaseDimensionForm(iParent);
    form->LoadNewDimension(iNames.value(0));
    return form->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseDimensionForm.LoadEditDimension", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TDatabaseDimensionForm> form = new TDatabaseDimensionForm(iParent);
    form->LoadEditDimension(iNames.front());
    return form && form->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
