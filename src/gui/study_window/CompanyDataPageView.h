#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class CompanyDataPage;
}

// The Company Data page: the company's fields, the annual and quarterly grids and the fetch
// controls. The window still reaches the controls through form() while its handlers move here.
class CompanyDataPageView : public QWidget {
    Q_OBJECT

public:
    explicit CompanyDataPageView(QWidget *parent = nullptr);
    ~CompanyDataPageView() override;

    // The grids' rows and columns, as the form opens its controls.
    void open();

    Ui::CompanyDataPage &form() { return *m_ui; }
    const Ui::CompanyDataPage &form() const { return *m_ui; }

private:
    const std::unique_ptr<Ui::CompanyDataPage> m_ui;
};
