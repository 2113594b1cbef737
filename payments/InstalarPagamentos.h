#pragma once
// Installs the payment side at start-up: the payment screen as the sales
// screen's payment entry point and the store-credit screen of the plans
// with a down payment.
void InstalarPagamentos();
