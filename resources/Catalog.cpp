#include "resources/Catalog.h"

#include "resources/Resources.h"

namespace quillo::resources {

const platform::ResourceCatalog& Catalog() {
    static const platform::ResourceCatalog catalog(Dialogs(), Menus(), MenuBars(), Strings(), Images());
    return catalog;
}

}  // namespace quillo::resources
