#pragma once

#include <QString>

// Asks `question` in a box captioned "ATENÇÃO" with OK and Cancel; true only for OK.
bool Confirma(const QString& question);

// Shows `text` in a plain box captioned with the application's title and
// returns when the user has closed it.
void Mensagem(const QString& text);
