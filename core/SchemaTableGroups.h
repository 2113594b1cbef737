#pragma once
// The schema manifest's tables, one group per part of the shop. The manifest
// lists the groups in this order, and tables are created in that order.
#include "core/SchemaManifest.h"

#include <vector>

std::vector<SchemaTable> salesTables(); // sales, tabs, orders and their journals
std::vector<SchemaTable> fiscalTables(); // NFC-e, NF-e, received documents, tax reference
std::vector<SchemaTable> productTables(); // products, stock, labels, purchases
std::vector<SchemaTable> partyTables(); // clients, cash, payment forms, users
std::vector<SchemaTable> settingsAndLocalTables(); // settings rows, local report work tables
