#pragma once
// The backup step of closing the sales screen: with `path.BACKUP_Automatico`
// the wait notice "Fazendo BACKUP dos dados do sistema..." / "Aguarde !!!"
// shows while the shared database's connection is closed and the daily
// backup (CopiaSeguranca) runs. Nothing of this step stops the closing: a
// failure only leaves a line in the daily log. Does nothing before the data
// module exists.
void BackupAoEncerrar();
