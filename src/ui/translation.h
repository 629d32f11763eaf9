#pragma once

class QCoreApplication;

// Qt's own texts in Russian, as the program's are: the standard buttons of
// message boxes ("Да", "Нет", "Отмена", which the program's questions name),
// the file and colour dialogs, the context menus of text fields and of the
// preview browser. The catalogues come with Qt's translations package; where
// it is missing Qt speaks English. Russian is also made the default locale,
// for the dates, sizes and file types the file dialogs list. Returns whether
// Qt's base catalogue was found. The translators belong to `app`.
bool installRussianQtTranslation(QCoreApplication *app);
