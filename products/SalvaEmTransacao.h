#pragma once
// The saves of the product screens (kits, packages, add-ons, images): each
// runs in one transaction of the shared database, and a failure leaves the
// database as it was and tells the operator why.
#include <functional>
#include <initializer_list>

class DataSet;

// Runs `grava` in one transaction of the shared database and commits. When
// it raises, everything is rolled back, the data sets named are taken out
// of editing and read again (they show the database as it is), and the
// operator sees the error's text after a beep; false then.
bool SalvaEmTransacao(const std::function<void()>& grava, std::initializer_list<DataSet*> dados = {});
