// The import dialog: a table's text shown as it will be read (the first rows, column by
// column), with the guessed separator, decimal mark, grouping, encoding and header row, each
// changeable, and each column's role (x, y, the error of y or of x, not read).
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "data/table_format.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

class ImportDialog : public QDialog {
    Q_OBJECT

public:
    // text: the table's bytes as read; the settings start as guessed from it (guess, every
    // setting decided, and the guess's note, as Guess_TableFormat gives them).
    ImportDialog(const std::string& text, const std::string& title, const TableFormat& guess,
                 const std::string& note, QWidget* parent);
    // The settings chosen, every one decided (none left to guessing).
    TableFormat Chosen() const;
    // What the guess said it chose where the text could be read two ways (empty when sure).
    const std::string& Note() const { return note_; }
    // Widgets, for the tests that drive the dialog as a user does.
    QComboBox* Separator() const { return separator_; }
    QComboBox* Decimal() const { return decimal_; }
    QComboBox* Grouping() const { return grouping_; }
    QComboBox* Encoding() const { return encoding_; }
    QCheckBox* Header() const { return header_; }
    QTableWidget* Preview() const { return preview_; }
    QComboBox* Role(int column) const;

private:
    void Refresh();
    TableFormat Settings() const;

    std::string sample_;  // the first rows of the text, read for the preview
    std::string note_;
    QComboBox* separator_;
    QComboBox* decimal_;
    QComboBox* grouping_;
    QComboBox* encoding_;
    QCheckBox* header_;
    QLabel* guess_;
    QLabel* problem_;
    QTableWidget* preview_;
    std::vector<QComboBox*> roles_;
    // Each column's role as the user left it: kept while a setting makes the text unreadable.
    std::vector<int> chosen_roles_;
    // The roles the reader takes from the header's names (a column named "dy" is an error),
    // empty when they are the plain layout's: what each role box shows until it is changed.
    std::vector<int> guessed_roles_;
    int Default_Role(size_t column) const;
    bool refreshing_ = false;
};

// Shows the dialog over owner for the table's text and its guess: true with *format set when
// the user chose OK, false when cancelled.
bool Ask_ImportFormat(QWidget* owner, const std::string& text, const std::string& title,
                      const TableFormat& guess, const std::string& note, TableFormat* format);
