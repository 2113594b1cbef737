#pragma once
// One sale, one fiscal document: the goods of a recorded sale are declared
// either by an NFC-e or by an NF-e made from it, never by both. Each road that
// issues one for a recorded sale asks first whether the other stands.

// True while an NFC-e of the recorded sale `venda` stands: transmitted or
// issued in contingency, neither cancelled nor its number voided.
bool VendaTemNFCe(int venda);

// True while an NF-e document made from the recorded sale `venda` stands
// (sent or still to be sent), or the NF-e the sale was stamped with is
// authorized: neither cancelled nor voided.
bool VendaTemNFe(int venda);
