#pragma once
// How the cart plugs into the main window: the one cart of the window (shared
// with the catalogue lists, which hand items to it) and the tab "Sepet".
#include "app/Extensions.h"

namespace nervalo {

class Sepet;
class TForm1;

// The window's cart, made on first use and destroyed with the window. Its
// add flows read the item from the stock list or the product list tab.
Sepet& Sepetim(TForm1& form);

// The contents of the tab sheet "ssepet".
TabContent SepetSekmesi(TForm1& form);

// The contents of the tab sheet "sonceki" (previous orders).
TabContent OncekiSiparislerSekmesi(TForm1& form);

} // namespace nervalo
