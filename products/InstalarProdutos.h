#pragma once
// Installs at start-up what the products subsystem offers the earlier ones:
// the product services of the sales screen (product search, price entry,
// product and NCM edits, the product list, the add-on chooser, the
// manufacturing screen, the purchases, the express purchase entry and
// the payables screen), the editor's package screen,
// the group picker of BuscarLinha, the CEST picker of the shared lookups
// and the screens of the
// maker's services (descriptions, NCM history, tax history).
void InstalarProdutos();
