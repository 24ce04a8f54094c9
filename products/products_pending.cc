// Placeholders until the product screens are built: with no product in memory they say so.
#include "products/products.h"

namespace spc {

void EnterEditProduct(Pc&, ManagerState& s) { s.message_code = 1; }
void RetrieveProduct(Pc&, ManagerState& s) { s.message_code = 1; }
void DeleteProductScreen(Pc&, ManagerState& s) { s.message_code = 1; }
void ClearProduct(Pc&, ManagerState& s) {
  s.product_in_memory = false;
  s.product_status.clear();
  s.shared.product_number = 0;
  s.shared.study_number = 0;
  s.shared.product_name = std::string(16, ' ');
  s.shared.product_id = std::string(8, ' ');
  s.page_drawn[1] = false;
  s.page_drawn[2] = false;
}

}  // namespace spc
