// The monetisation and promotion types, for scene files.
#pragma once

namespace st {
class TypeRegistry;
}  // namespace st

namespace st::game {

void registerMonetisationTypes(TypeRegistry& types);

}  // namespace st::game
