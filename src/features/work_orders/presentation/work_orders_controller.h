#pragma once

#include "core/network/input_limits.h"
#include "core/util/notice.h"
#include "core/util/keyed_list_model.h"
#include "core/util/screen_controller.h"
#include "core/sync/sync_engine.h"
#include "features/work_orders/presentation/work_orders_bloc.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// An order as the list shows it; itemsText: "1/3 ítems", dueText: "Vence 16 dic", refusal: empty when none.
struct WorkOrderRow {
    QString orderId;
    QString title;
    QString statusLabel;
    QString statusTone;
    QString itemsText;
    QString dueText;
    QString refusal;

    bool operator==(const WorkOrderRow &) const = default;
};

// The session's orders, keyed by id.
class WorkOrderListModel : public KeyedListModel<WorkOrderRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the order list")
public:
    enum Role {
        OrderIdRole = Qt::UserRole + 1,
        TitleRole,
        StatusLabelRole,
        StatusToneRole,
        ItemsTextRole,
        DueTextRole,
        RefusalRole,
    };
    using KeyedListModel::KeyedListModel;

    void setOrders(QList<WorkOrderRow> rows) { replaceRows(std::move(rows)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const WorkOrderRow &row) const override { return row.orderId; }
};

// An item of an order; subtitle: "Cantidad: 2 · notes".
struct WorkOrderItemRow {
    QString itemId;
    QString description;
    QString subtitle;
    bool installed = false;
    bool canInstall = false;

    bool operator==(const WorkOrderItemRow &) const = default;
};

// An order's items, keyed by id.
class WorkOrderItemListModel : public KeyedListModel<WorkOrderItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by an order's detail")
public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        DescriptionRole,
        SubtitleRole,
        InstalledRole,
        CanInstallRole,
    };
    using KeyedListModel::KeyedListModel;

    void setItems(QList<WorkOrderItemRow> rows) { replaceRows(std::move(rows)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const WorkOrderItemRow &row) const override { return row.itemId; }
};

class WorkOrderDetailController;

// The order list screen over the session's work-order state machine.
class WorkOrderListController : public brindle::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the session root")
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(brindle::WorkOrderListModel *orders READ orders CONSTANT)
public:
    // In the order of the state's alternatives.
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)
    // `deliveries`, when given, is the sync engine whose deliveries (and refusals) reload the list.
    WorkOrderListController(std::shared_ptr<WorkOrdersBloc> orders, Notify notify, SyncEngine *deliveries = nullptr,
                            QObject *parent = nullptr);

    Kind kind() const { return kindAs<Kind>(m_orders->state()); }
    QString message() const;
    WorkOrderListModel *orders() const { return m_rows; }

    Q_INVOKABLE void reload();
    // The detail screen's controller for `orderId` (owned by the screen).
    Q_INVOKABLE brindle::WorkOrderDetailController *openOrder(const QString &orderId);

signals:
    void changed();

protected:
    // The orders load again each time the list opens.
    void onStart() override { reload(); }

private:
    void onState();

    std::shared_ptr<WorkOrdersBloc> m_orders;
    Notify m_notify;
    WorkOrderListModel *m_rows;
};

// One order's detail screen: what it shows and which actions the order's state allows. While the
// screen is shown, every error is also a red bar.
class WorkOrderDetailController : public brindle::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the order list")
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed) // "pending", "inProgress", "completed", "blocked"
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    // Why the back end refused a change of the order made here; empty when it did not.
    Q_PROPERTY(QString refusal READ refusal NOTIFY changed)
    Q_PROPERTY(brindle::WorkOrderItemListModel *items READ items CONSTANT)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)
    Q_PROPERTY(bool canReport READ canReport NOTIFY changed)
    Q_PROPERTY(bool canComplete READ canComplete NOTIFY changed)
    Q_PROPERTY(bool showHint READ showHint NOTIFY changed)
    // The longest notes and blockage reason the back end takes: the dialogs' fields stop there.
    Q_PROPERTY(int notesMaxLength READ notesMaxLength CONSTANT)
    Q_PROPERTY(int reasonMaxLength READ reasonMaxLength CONSTANT)
public:
    // Until the orders load, then whether they hold this one.
    enum Kind { Loading, Found, Missing };
    Q_ENUM(Kind)
    WorkOrderDetailController(std::shared_ptr<WorkOrdersBloc> orders, QString orderId, Notify notify,
                              QObject *parent = nullptr);

    Kind kind() const;
    QString title() const { return m_order ? m_order->title : QString(); }
    QString status() const;
    QString statusLabel() const;
    QString statusTone() const;
    QString progressText() const;
    QString notes() const { return m_order && m_order->notes ? *m_order->notes : QString(); }
    QString refusal() const { return m_order && m_order->refusal ? *m_order->refusal : QString(); }
    WorkOrderItemListModel *items() const { return m_items; }
    bool canStart() const { return m_order && m_order->status == WorkOrderStatus::pending; }
    bool canReport() const { return m_order && m_order->status != WorkOrderStatus::completed; }
    bool canComplete() const
    {
        return m_order && m_order->status == WorkOrderStatus::inProgress && m_order->allItemsInstalled();
    }
    bool showHint() const
    {
        return m_order && m_order->status == WorkOrderStatus::inProgress && !m_order->allItemsInstalled();
    }
    static int notesMaxLength() { return inputLimits::workOrderNotes; }
    static int reasonMaxLength() { return inputLimits::blockageReason; }
    // "Iniciar": the order is started.
    Q_INVOKABLE void startWork();
    // `notes` trimmed; empty means none. Returns why nothing was sent (the dialog stays open and
    // keeps the text), or an empty text when it was.
    Q_INVOKABLE QString install(const QString &itemId, const QString &notes);
    Q_INVOKABLE void complete();
    // The same for the reason: "El motivo es obligatorio" while the trimmed reason is empty.
    Q_INVOKABLE QString reportBlockage(const QString &reason);

signals:
    void changed();

private:
    void onState();
    void updateItems();

    std::shared_ptr<WorkOrdersBloc> m_orders;
    QString m_orderId;
    Notify m_notify;
    std::optional<WorkOrder> m_order;
    bool m_loaded = false;
    WorkOrderItemListModel *m_items;
};

} // namespace brindle
