#pragma once
// The e-mail of an NFC-e: its authorized XML and the PDF of its roll DANFCe,
// made in the program's `temp` folder, attached to the e-mail composer with
// the note's subject and a hidden link to its QR code.
#include <QString>

// `numero` is the note number (`nfce.nfce_numero`) as text. Opens the
// composer only for a transmitted note whose authorized file is found and
// holds a note with a 44-digit key; true when it opened.
bool EnviarEmailNFCe(const QString& numero);

// The hidden last line of the note's mail: a link to the QR code's address,
// the address escaped for the HTML attribute.
QString LinkQRCode(const QString& qrCode);
