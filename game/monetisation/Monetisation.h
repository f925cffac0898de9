// The monetisation and promotion types, for scene files.
#pragma once

namespace st {

class TypeRegistry;

void registerMonetisationTypes(TypeRegistry& types);

}  // namespace st
