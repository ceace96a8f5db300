#pragma once

#include "core/network/input_limits.h"
#include "core/util/notice.h"
#include "core/util/row_list_model.h"
#include "core/util/screen_controller.h"
#include "core/sync/sync_engine.h"
#include "features/work_orders/presentation/work_orders_bloc.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// The order list screen over the session's work-order state machine.
class WorkOrderListController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the session root")
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // id, title, statusLabel, statusTone, itemsText ("1/3 ítems"), dueText ("Vence 16 dic")
    Q_PROPERTY(brindle::RowListModel *orders READ orders CONSTANT)
public:
    // `deliveries`, when given, is the sync engine whose deliveries (and refusals) reload the list.
    WorkOrderListController(std::shared_ptr<WorkOrdersBloc> orders, Notify notify, SyncEngine *deliveries = nullptr,
                            QObject *parent = nullptr);

    QString kind() const { return kindOf(m_orders->state()); }
    QString message() const;
    RowListModel *orders() const { return m_rows; }

    Q_INVOKABLE void reload();
    // The detail screen's controller for `orderId` (owned by the screen).
    Q_INVOKABLE QObject *openOrder(const QString &orderId);

signals:
    void changed();

protected:
    // The orders load again each time the list opens.
    void onStart() override { reload(); }

private:
    void onState();

    std::shared_ptr<WorkOrdersBloc> m_orders;
    Notify m_notify;
    RowListModel *m_rows;
};

// One order's detail screen: what it shows and which actions the order's state allows. While the
// screen is shown, every error is also a red bar.
class WorkOrderDetailController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the order list")
    // "loading", "found" or "missing"
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed) // "pending", "inProgress", "completed", "blocked"
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    // Why the back end refused a change of the order made here; empty when it did not.
    Q_PROPERTY(QString refusal READ refusal NOTIFY changed)
    // id, description, subtitle ("Cantidad: 2 · notes"), installed, canInstall
    Q_PROPERTY(brindle::RowListModel *items READ items CONSTANT)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)
    Q_PROPERTY(bool canReport READ canReport NOTIFY changed)
    Q_PROPERTY(bool canComplete READ canComplete NOTIFY changed)
    Q_PROPERTY(bool showHint READ showHint NOTIFY changed)
    // The longest notes and blockage reason the back end takes: the dialogs' fields stop there.
    Q_PROPERTY(int notesMaxLength READ notesMaxLength CONSTANT)
    Q_PROPERTY(int reasonMaxLength READ reasonMaxLength CONSTANT)
public:
    WorkOrderDetailController(std::shared_ptr<WorkOrdersBloc> orders, QString orderId, Notify notify,
                              QObject *parent = nullptr);

    QString kind() const;
    QString title() const { return m_order ? m_order->title : QString(); }
    QString status() const;
    QString statusLabel() const;
    QString statusTone() const;
    QString progressText() const;
    QString notes() const { return m_order && m_order->notes ? *m_order->notes : QString(); }
    QString refusal() const { return m_order && m_order->refusal ? *m_order->refusal : QString(); }
    RowListModel *items() const { return m_items; }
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
    RowListModel *m_items;
};

} // namespace brindle
