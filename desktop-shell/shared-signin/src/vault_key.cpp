#include "vault_key.h"

namespace orvik::signin {

VaultKey vault_key() { return {"ir.orvik.desktop.signin", "shared"}; }

}  // namespace orvik::signin
