// In no folder of the order.
