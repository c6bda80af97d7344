#pragma once
// Components to worksheet text and back, by their classes' stored-property tables.
//
// Writing: properties in table order, each only when its stored rule holds (a value that differs
// from its default, a text or list that is not empty, every collection, a set reference); then
// the child blocks in order. Reading skips what it does not know: a property that the class does
// not declare or whose value does not fit, and a block of an unregistered class with everything
// inside it. Names that clash get a free one, and references inside the text follow them.
#include <QString>
#include <string_view>
#include <vector>

#include "zelq/client/WorksheetText.h"
#include "zelq/model/Component.h"

namespace zelq::model {

client::TTextBlock ComponentToBlock(const TComponent& iComponent);
// The component's text form with everything it holds.
QString ComponentToText(const TComponent& iComponent);
QString ComponentsToText(const std::vector<const TComponent*>& iComponents);

// Reads the root block's properties into iRoot (its name and class in the text are ignored) and
// creates its child blocks below it. False and a reason for a syntax error or when the text holds
// no block; what was read before a failure stays.
bool TextToComponent(TComponent& iRoot, const QString& iText, const TClassRegistry& iRegistry,
                     QString* oError = nullptr);
// The same from the text's UTF-8 bytes, as the server's files hold it.
bool TextToComponent(TComponent& iRoot, std::string_view iText, const TClassRegistry& iRegistry,
                     QString* oError = nullptr);
// Reads every block of the text as a new component below iParent, named uniquely within iRoot
// by one map for the whole text (client::PasteNames): a free name stays, a taken one loses its
// trailing digits and takes the first free of base, base1 ...; every reference inside the text
// follows. oRead receives the top-level components made.
bool TextToComponents(const QString& iText, TComponent& iRoot, TComponent& iParent, const TClassRegistry& iRegistry,
                      std::vector<TComponent*>& oRead, QString* oError = nullptr);
// The same for blocks already read.
bool BlocksToComponents(const std::vector<client::TTextBlock>& iBlocks, TComponent& iRoot, TComponent& iParent,
                        const TClassRegistry& iRegistry, std::vector<TComponent*>& oRead);

}  // namespace zelq::model
