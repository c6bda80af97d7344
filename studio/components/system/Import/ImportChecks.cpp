/*
 * Resolves the dataset an import names, tests the import's mapping against that dataset's fields,
 * and reads the header names of a local text file. Searches by name start at the topmost parent,
 * so an import finds datasets outside its own branch. The two functions used before a run show a
 * message on failure, while the system dataset lookups stay silent and leave the reaction to the
 * caller.
 */
#include "ImportChecks.h"

#include <QFile>
#include <QFileInfo>

#include "zelq/client/ImportLines.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;

namespace {

bool Refuse(const QString& iText) {
  model::ShowDataMessage(iText);
  return false;
}

const model::TComponent& Root(const model::TComponent& iOwner) {
  const model::TComponent* c = &iOwner;
  while (c->ParentComponent()) c = c->ParentComponent();
  return *c;
}

// Both names are trimmed and compared without case, so " amount" finds "Amount".
bool HasField(const model::IDataset& iDataset, const QString& iName) {
  for (const model::TDatasetField& f : iDataset.DatasetFields())
    if (f.Name.trimmed().compare(iName.trimmed(), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

bool FindImportDataset(const model::TComponent& iOwner, const QString& iName, model::IDataset*& oDataset) {
  oDataset = nullptr;
  if (iName.trimmed().isEmpty()) return Refuse(LnStr("No Dataset."));
  model::TComponent* c = Root(iOwner).FindComponent(iName.trimmed());
  if (!c) return Refuse(LnStr("Dataset not found."));
  oDataset = model::DatasetOf(c);
  if (!oDataset) return Refuse(LnStr("Dataset is invalid."));
  if (!oDataset->DatasetActive()) return Refuse(LnStr("Dataset not active."));
  return true;
}

bool CheckImportFields(const QStringList& iMapping, const model::IDataset& iDataset) {
  for (const QString& line : iMapping) {
    const qsizetype tab = line.indexOf('\t');
    // Everything after the first tab is the field: "Item" TAB "Code" gives "Code". A line without
    // a tab, or with nothing after it, names no field and passes.
    const QString source = tab < 0 ? QString() : line.mid(tab + 1);
    if (!source.isEmpty() && !HasField(iDataset, source))
      return Refuse(model::LnFormat("Field \"%S\" not found.", {source}));
  }
  return true;
}

model::IDataset* SystemDatasetOf(const model::TComponent& iImport) {
  const QString name = iImport.Value("Dataset").toString().trimmed();
  if (name.isEmpty()) return nullptr;
  model::TComponent* c = Root(iImport).FindComponent(name);
  return c && c->HasIntOption("System") ? model::DatasetOf(c) : nullptr;
}

QString FindSystemDatasetName(const model::TComponent& iOwner) {
  QString found;
  int count = 0;
  // Tree is called on a non-const component, hence the cast; the loop itself only reads.
  for (model::TComponent* c : const_cast<model::TComponent&>(Root(iOwner)).Tree())
    if (model::DatasetOf(c) && c->HasIntOption("System")) {
      found = c->Name();
      ++count;
    }
  // The loop leaves the last match in found, so the count decides whether that name is the only
  // one. Two system datasets give an empty name, and AfterDrop can then ask the user.
  return count == 1 ? found : QString();
}

bool ReadImportFileColumns(QStringList& oColumns, const QString& iFile, const QString& iSeparator, bool iQuoted) {
  oColumns.clear();
  const std::string separator = iSeparator.trimmed().toStdString();
  // ImportSeparatorChar gives 0 for an unknown separator name. This case and a missing file return
  // without a message, before the file is opened.
  if (!QFileInfo(iFile).isFile() || client::ImportSeparatorChar(separator) == 0) return false;
  QFile file(iFile);
  if (!file.open(QIODevice::ReadOnly)) {
    model::ShowDataMessage(file.errorString());
    return false;
  }
  // The first line is all that is read; a longer one than this is no header line.
  const QByteArray head = file.read(1 << 20);
  std::string encoding;
  const std::string line =
      client::ImportFirstLine(std::string_view(head.constData(), std::size_t(head.size())), encoding);
  // An empty file gives false, whereas a file that has content but a blank first line goes on to
  // the header split.
  if (line.empty() && head.isEmpty()) return false;
  for (const std::string& name : client::ImportHeaderNames(line, separator, iQuoted))
    oColumns << QString::fromStdString(name);
  return true;
}

}  // namespace zelq::studio
